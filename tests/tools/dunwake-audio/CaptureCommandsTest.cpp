// The capture program's answers to the main program's commands and colour block.

#include "CCaptureCommands.h"

#include <gtest/gtest.h>

#include "keyboard/AudioPackets.h"

namespace dw::audio {
namespace {

using Action = CCaptureCommands::Action;

// One CCaptureCommands runs through the rows in order, so each row's expected colour block
// includes what earlier rows left in it. Each row checks both the action OnCommand returns and the
// decoded block after the call.
TEST(CaptureCommands, CommandsAndTheColourTheyLeave)
{
    struct Step {
        platform::WParam command;
        platform::LParam value;
        Action action;
        ColourInput colour;  // the colour block afterwards
    };
    // Commands 6 and 7 write the first and second colour values, held to 0..255 as the 300 and -4
    // rows show. Commands 4, 9 and 2 leave the block as it was, and only 4 asks for a restart of
    // the analysis.
    const Step steps[] = {
        {5, 0, Action::SendColour, {0, 0, 0, 0, 0, 0}},
        {6, 200, Action::SendColour, {200, 0, 0, 0, 0, 0}},
        {7, 300, Action::SendColour, {200, 255, 0, 0, 0, 0}},  // held to 255
        {8, -4, Action::SendColour, {200, 255, 0, 0, 0, 0}},   // held to 0
        {4, 0, Action::RestartAnalysis, {200, 255, 0, 0, 0, 0}},
        {9, 7, Action::None, {200, 255, 0, 0, 0, 0}},
        {2, 0, Action::None, {200, 255, 0, 0, 0, 0}},
    };
    CCaptureCommands commands;
    for (const Step& step : steps) {
        EXPECT_EQ(commands.OnCommand(step.command, step.value), step.action)
            << "command " << step.command;
        EXPECT_EQ(DecodeColourInput(commands.ColourBlock()), step.colour)
            << "command " << step.command;
    }
}

TEST(CaptureCommands, PacketsAreSentOnlyAfterTheStartCommand)
{
    CCaptureCommands commands;
    EXPECT_FALSE(commands.Sending());
    // Neither the restart command 4 nor the colour command 5 turns sending on; only command 2
    // does.
    commands.OnCommand(4, 0);
    commands.OnCommand(5, 0);
    EXPECT_FALSE(commands.Sending());
    commands.OnCommand(2, 0);
    EXPECT_TRUE(commands.Sending());
}

TEST(CaptureCommands, TheStyleColourBecomesTheCurrentColour)
{
    CCaptureCommands commands;
    const auto block = EncodeStyleColour(10, 0, 30);
    EXPECT_EQ(commands.OnStyleColour(block), Action::SendColour);
    // The block built from 10, 0, 30 is expected to decode with 1, not 0, as its second value.
    EXPECT_EQ(DecodeColourInput(commands.ColourBlock()), (ColourInput{10, 1, 30, 0, 0, 0}));
    // An eight-byte block is refused with Action::None.
    EXPECT_EQ(commands.OnStyleColour(std::vector<uint8_t>(8, 0)), Action::None) << "too short";
}

}  // namespace
}  // namespace dw::audio
