#pragma once

// The command line of dunwake-ctl, parsed without side effects so that it can be tested.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "HeadsetArguments.h"
#include "LightingArguments.h"
#include "MacroArguments.h"
#include "MouseArguments.h"

namespace dw::ctl {

enum class CtlCommand {
    Help,
    List,
    Transact,
    Describe,
    Keyboard,
    Versions,
    SettingsLanguage,
    Profile,
    Lighting,
    Headset,
    Macro,
    Mouse
};

enum class KeyboardAction {
    Info,
    ReadSettings,
    WriteSettings,
    ReadKeymap,
    SetKey,
    Keys,
    Status,
    Link,
    SystemSettings,    // settings [--json]
    SetSystemSetting,  // set-setting NAME VALUE
};

// The fields `keyboard write-settings` changes; a field not given keeps its current value.
struct KeyboardSettingsChange {
    std::optional<int> effect;       // --effect INDEX: position in the effect list
    std::optional<int> brightness;   // --brightness 0-4
    std::optional<int> speed;        // --speed 0-4
    std::optional<int> direction;    // --direction 0|1
    std::optional<uint32_t> colour;  // --colour RRGGBB
    std::optional<int> multicolour;  // --multicolour 0|1
};

struct KeyboardArguments {
    KeyboardAction action = KeyboardAction::Info;
    KeyboardSettingsChange settings;
    // set-key: the logical key and the assignment as typed (KeyAssignmentText reads them).
    std::string keyText;
    std::string assignmentText;
    bool json = false;  // keys --json, settings --json
    // set-setting: the setting's name and its value as typed.
    std::string settingName;
    std::string settingValue;
};

enum class ProfileAction { List, Switch, Add, Copy, Rename, Delete, Reset, Export, Import };

// `profile ...`: the family's profile list.
struct ProfileArguments {
    ProfileAction action = ProfileAction::List;
    std::string device = "keyboard";  // --device keyboard|mouse|mousepad|headset
    int index = -1;                   // switch
    std::string name;                 // rename
    std::string file;                 // export, import
};

struct CtlArguments {
    CtlCommand command = CtlCommand::Help;
    std::optional<std::string> emulate;    // --emulate LIST: run on the emulated devices named
    bool trace = false;                    // --trace: print every report
    int slot = -1;                         // transact
    std::string hexBytes;                  // transact: the request, as typed (several words joined)
    std::string file;                      // describe
    std::optional<std::string> resources;  // --resources DIR: the resource folder
    KeyboardArguments keyboard;            // keyboard
    ProfileArguments profile;              // profile
    LightingArguments lighting;            // lighting
    HeadsetArguments headset;              // headset
    MacroArguments macro;                  // macro
    MouseArguments mouse;                  // mouse
    bool json = false;                     // versions --json, profile list --json
    std::optional<std::string> language;   // settings language: the index or name to choose
};

struct CtlParseResult {
    std::optional<CtlArguments> arguments;  // nothing when the command line is wrong
    std::string error;                      // then: one plain sentence saying why
};

CtlParseResult ParseCtlArguments(const std::vector<std::string>& args);

// The text printed by --help.
const char* CtlUsage();

}  // namespace dw::ctl
