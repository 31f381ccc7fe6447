// The program message bus: the behaviour both buses share (the D-Bus one on a private daemon
// and the in-process double), then what only the D-Bus one does.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

#include "PrivateDBus.h"
#include "platform/ipc/CDBusProgramMessageBus.h"
#include "platform/ipc/CLocalProgramMessageBus.h"
#include "platform/ipc/CLocalProgramMessageHub.h"
#include "platform/ipc/DBusAddress.h"
#include "platform/ipc/DBusNames.h"
#include "ui/core/CMessageLoop.h"

namespace dw::platform {
namespace {

using test::CPrivateDBus;
using test::EnsureCoreApplication;
using test::PumpUntil;

// The message name both programs listen for. Tests expect its number from
// CMessageLoop::RegisterWindowMessage at the receiver, not the text.
constexpr wchar_t kTitle[] = L"VEXLO Dunwake 75 tri-mode";
// A second name that only the first program listens to. It lets the reply in the broadcast test be
// told apart from an echo of the first program's own broadcasts.
constexpr wchar_t kLightingHandOver[] = L"{4695579F-999A-41d4-9FAF-EFFCE93EBF16}";

// One call of the message handler. Calls are stored in arrival order so a test can pair them by
// index with what it sent.
struct Received {
    ui::UINT id;
    ui::WPARAM wParam;
    ui::LPARAM lParam;
};

// One call of the copy-data handler: the number sent with the block and the bytes, moved in from
// the handler's argument.
struct ReceivedBlock {
    uintptr_t dwData;
    std::vector<uint8_t> bytes;
};

// One program's bus with what reached it.
struct Program {
    // Owned here. The handlers installed in the constructor push into the two vectors below.
    std::unique_ptr<IProgramMessageBus> bus;
    std::vector<Received> messages;
    std::vector<ReceivedBlock> blocks;

    // Both handlers are set at construction, so anything delivered later is recorded. The lambdas
    // capture this, so the object must stay where it was built.
    explicit Program(std::unique_ptr<IProgramMessageBus> b)
        : bus(std::move(b))
    {
        bus->SetMessageHandler([this](ui::UINT id, ui::WPARAM w, ui::LPARAM l) {
            messages.push_back({id, w, l});
        });
        bus->SetCopyDataHandler([this](uintptr_t dwData, std::vector<uint8_t> bytes) {
            blocks.push_back({dwData, std::move(bytes)});
        });
    }
    // Declaring the copy operations deleted also stops the compiler from declaring move
    // operations. A Program therefore stays at the address its handlers captured.
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
};

// The in-process world. Every bus it makes shares the one hub, which is how two buses from NewBus
// reach each other.
struct LocalWorld {
    CLocalProgramMessageHub hub;
    // There is nothing to start, so readiness never fails and why is left untouched.
    bool Ready(std::string&) { return true; }
    std::unique_ptr<IProgramMessageBus> NewBus()
    {
        // The bus keeps the hub's address. The hub lives in the fixture, which outlives the
        // Programs made as locals in a test body.
        return std::make_unique<CLocalProgramMessageBus>(&hub);
    }
    // Delivery is immediate: the condition either holds already or never will.
    bool Pump(const std::function<bool()>& done) { return done(); }
};

// Each fixture object holds its own private daemon. Tests get their bus names and signals on a
// daemon of their own.
struct DBusWorld {
    CPrivateDBus daemon;
    bool Ready(std::string& why)
    {
        // Made before the daemon and any connection, because Qt's D-Bus connections and PumpUntil
        // need a core application.
        EnsureCoreApplication();
        // On failure the daemon's error text becomes the message of the assertion in SetUp.
        if (!daemon.Start()) {
            why = daemon.Error();
            return false;
        }
        return true;
    }
    std::unique_ptr<IProgramMessageBus> NewBus()
    {
        // Connects by the private daemon's address, never through the session bus.
        return CDBusProgramMessageBus::ConnectToAddress(daemon.Address());
    }
    // Delivery passes through the daemon, so events are processed until the condition holds or
    // PumpUntil gives up.
    bool Pump(const std::function<bool()>& done) { return PumpUntil(done); }
};

// Each contract test runs once per world, with a fresh world in each fixture.
template <class World>
class ProgramMessageBusContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        // An assertion failure in SetUp ends the test before its body runs when the world cannot
        // start.
        ASSERT_TRUE(world.Ready(why)) << why;
    }
    // Returned as a prvalue: a Program never moves, as its handlers point into it.
    Program NewProgram() { return Program(world.NewBus()); }

    // Destroyed after the Programs made in the test body, whose buses refer into it.
    World world;
};

using Worlds = ::testing::Types<LocalWorld, DBusWorld>;
// Every TYPED_TEST below runs against the in-process bus and again against the D-Bus bus.
TYPED_TEST_SUITE(ProgramMessageBusContract, Worlds);

TYPED_TEST(ProgramMessageBusContract, BroadcastReachesOtherProgramUnderItsOwnNumberAndNotTheSender)
{
    struct Case {
        ui::WPARAM wParam;
        ui::LPARAM lParam;
    };
    // The values include zero, -1, the all-ones unsigned value, the extremes of the signed type
    // and a mixed bit pattern. Together they check that both parameters cross the bus unchanged.
    const Case cases[] = {
        {0, 1}, {2, -1}, {UINTPTR_MAX, INTPTR_MIN}, {0x1234567890ABCDEFull, INTPTR_MAX}};
    Program first = this->NewProgram();
    Program second = this->NewProgram();
    // Connection is checked first, so a failed connection shows up here rather than as a pumping
    // timeout.
    ASSERT_TRUE(first.bus->IsConnected());
    ASSERT_TRUE(second.bus->IsConnected());
    // The first program listens to both names, the second only to kTitle.
    first.bus->Listen(kTitle);
    first.bus->Listen(kLightingHandOver);
    second.bus->Listen(kTitle);
    // The receiver gets the registered number of the name, so the expected id is computed the same
    // way.
    const ui::UINT titleId = ui::CMessageLoop::RegisterWindowMessage(kTitle);

    // Broadcast only reports that the message was sent. Arrival is checked afterwards.
    for (const Case& c : cases)
        EXPECT_EQ(first.bus->Broadcast(kTitle, c.wParam, c.lParam), kIpcOk);
    // In the local world the condition is tested once, since delivery already happened inside
    // Broadcast.
    ASSERT_TRUE(this->world.Pump([&] { return second.messages.size() == std::size(cases); }));
    // Messages arrive in sending order, so index i pairs with cases[i].
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(second.messages[i].id, titleId);
        EXPECT_EQ(second.messages[i].wParam, cases[i].wParam);
        EXPECT_EQ(second.messages[i].lParam, cases[i].lParam);
    }

    // An answer sent after the broadcasts arrived reaches the sender after its own broadcasts
    // would have: so once it is there, none of those came back.
    EXPECT_EQ(second.bus->Broadcast(kLightingHandOver, 1, 1), kIpcOk);
    // Waits for the first message to reach the sender.
    ASSERT_TRUE(this->world.Pump([&] { return !first.messages.empty(); }));
    // The first program listens to kTitle too. Had its own four broadcasts come back, they would
    // have arrived before the reply and the count would be 5.
    ASSERT_EQ(first.messages.size(), 1u);
    EXPECT_EQ(first.messages[0].id, ui::CMessageLoop::RegisterWindowMessage(kLightingHandOver));
}

// Only names a program listens to reach it, and name case does not matter.
TYPED_TEST(ProgramMessageBusContract, OnlyListenedNamesArriveWhateverTheirCase)
{
    Program sender = this->NewProgram();
    Program receiver = this->NewProgram();
    // Listens under a mixed-case spelling.
    receiver.bus->Listen(L"Game_Start");

    // A name nobody listens to is still accepted: kIpcOk means sent, not delivered.
    EXPECT_EQ(sender.bus->Broadcast(L"Game_Unheard_Name", 5, 5), kIpcOk);
    EXPECT_EQ(sender.bus->Broadcast(L"GAME_START", 7, 8), kIpcOk);
    // The unheard name was sent first. Had it been delivered, it would be messages[0] and the
    // count would be 2.
    ASSERT_TRUE(this->world.Pump([&] { return !receiver.messages.empty(); }));
    ASSERT_EQ(receiver.messages.size(), 1u);
    // The id equals the registered number of the all-lower-case spelling, so spellings differing
    // only in case share one number.
    EXPECT_EQ(receiver.messages[0].id, ui::CMessageLoop::RegisterWindowMessage(L"game_start"));
    EXPECT_EQ(receiver.messages[0].wParam, 7u);
}

TYPED_TEST(ProgramMessageBusContract, InvalidMessageNamesAreRefused)
{
    Program sender = this->NewProgram();
    // An empty name is refused before anything is sent.
    EXPECT_EQ(sender.bus->Broadcast(L"", 0, 0), kIpcBadArgument);
    // The name is one character past kMaxMessageNameChars.
    EXPECT_EQ(sender.bus->Broadcast(std::wstring(kMaxMessageNameChars + 1, L'x'), 0, 0),
              kIpcBadArgument);
}

// Blocks are addressed to whoever holds a program name, not broadcast.
TYPED_TEST(ProgramMessageBusContract, BlocksReachTheProgramHoldingTheNameUpToTheBound)
{
    Program sender = this->NewProgram();
    Program capture = this->NewProgram();
    // Only capture holds the name.
    ASSERT_TRUE(capture.bus->ClaimProgramName(std::string(kAudioCaptureProgramName)));

    // Forty bytes with a few nonzero ones, so bytes that move or are zeroed show up in the
    // comparison.
    std::vector<uint8_t> colour(40, 0);
    colour[0] = 0xFF;
    colour[4] = 1;
    // largest sits exactly at the bound and must pass. tooLarge is one byte more and must be
    // refused.
    const std::vector<uint8_t> largest(kMaxCopyDataBytes, 0x5A);
    const std::vector<uint8_t> tooLarge(kMaxCopyDataBytes + 1, 0x5A);

    // The numbers 10, 11 and 12 label each send, so dwData at the receiver shows which blocks
    // arrived.
    EXPECT_EQ(sender.bus->SendCopyData(std::string(kAudioCaptureProgramName), 10, colour), kIpcOk);
    // Refused by the sender itself, so number 11 never reaches capture.
    EXPECT_EQ(sender.bus->SendCopyData(std::string(kAudioCaptureProgramName), 11, tooLarge),
              kIpcBadArgument);
    EXPECT_EQ(sender.bus->SendCopyData(std::string(kAudioCaptureProgramName), 12, largest), kIpcOk);
    // A program that is not running is not the sender's error.
    EXPECT_EQ(sender.bus->SendCopyData("org.dunwake.NobodyHere", 1, colour), kIpcOk);

    // Exactly two blocks arrive, 10 then 12 in sending order. The block for the absent name
    // arrives nowhere.
    ASSERT_TRUE(this->world.Pump([&] { return capture.blocks.size() == 2; }));
    EXPECT_EQ(capture.blocks[0].dwData, 10u);
    EXPECT_EQ(capture.blocks[0].bytes, colour);
    EXPECT_EQ(capture.blocks[1].dwData, 12u);
    EXPECT_EQ(capture.blocks[1].bytes, largest);
    // The sender holds no name, so nothing comes back to it.
    EXPECT_TRUE(sender.blocks.empty());
}

TYPED_TEST(ProgramMessageBusContract, AProgramNameHasOneHolder)
{
    Program first = this->NewProgram();
    Program second = this->NewProgram();
    EXPECT_TRUE(first.bus->ClaimProgramName(std::string(kMainProgramName)));
    // The second claim fails while the first holder's bus is alive.
    EXPECT_FALSE(second.bus->ClaimProgramName(std::string(kMainProgramName)));
}

// What only the D-Bus bus does: foreign senders, flushing, fallback without a bus.
class DBusProgramMessageBusTest : public ::testing::Test {
protected:
    // Each test starts its own daemon, and the daemon's error becomes the failure message.
    void SetUp() override
    {
        EnsureCoreApplication();
        ASSERT_TRUE(daemon.Start()) << daemon.Error();
    }
    // A connection that is not one of our buses: another program, or a misbehaving one.
    QDBusConnection Foreign()
    {
        // Qt keeps connections by name, and connecting again under "foreign" would reuse an
        // existing one. TearDown removes it so the next test connects to its own daemon.
        QDBusConnection c = QDBusConnection::connectToBus(QString::fromStdString(daemon.Address()),
                                                          QStringLiteral("foreign"));
        // EXPECT rather than ASSERT, because assertions that return early only work in functions
        // returning void.
        EXPECT_TRUE(c.isConnected());
        return c;
    }
    void TearDown() override { QDBusConnection::disconnectFromBus(QStringLiteral("foreign")); }

    CPrivateDBus daemon;
};

TEST_F(DBusProgramMessageBusTest, SecondInstanceWakesTheFirstAndMayEndAtOnce)
{
    // The first instance listens before the second exists, so the broadcast finds it.
    Program first(CDBusProgramMessageBus::ConnectToAddress(daemon.Address()));
    first.bus->Listen(kTitle);
    {
        // The second instance lives only in this block. It broadcasts, flushes for up to 5000 ms,
        // and its bus is destroyed at the closing brace.
        auto second = CDBusProgramMessageBus::ConnectToAddress(daemon.Address());
        ASSERT_EQ(second->Broadcast(kTitle, 0, 1), kIpcOk);
        // Flush is what lets a second instance end straight after broadcasting.
        EXPECT_TRUE(second->Flush(5000));
    }
    // Pumping starts only once the sender's bus is gone, so arrival shows the flushed message
    // outlived its sender.
    ASSERT_TRUE(PumpUntil([&] { return !first.messages.empty(); }));
    EXPECT_EQ(first.messages[0].id, ui::CMessageLoop::RegisterWindowMessage(kTitle));
    EXPECT_EQ(first.messages[0].wParam, 0u);
    EXPECT_EQ(first.messages[0].lParam, 1);
}

TEST_F(DBusProgramMessageBusTest, ReceiverRefusesBlocksItCannotTake)
{
    struct Case {
        const char* name;
        size_t size;
        bool withHandler;
        const char* expectedError;
    };
    // One oversized block with a handler set, and one ordinary block with no handler. Each must be
    // answered with its own D-Bus error name.
    const Case cases[] = {
        {"oversized block", kMaxCopyDataBytes + 1, true, kDBusErrorTooLarge},
        {"nobody takes blocks", 16, false, kDBusErrorNotHandled},
    };
    QDBusConnection foreign = Foreign();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bus per case, so one case's handler does not carry into the next.
        auto bus = CDBusProgramMessageBus::ConnectToAddress(daemon.Address());
        // Counts deliveries. It must stay 0 in both cases because the call is refused before any
        // handler runs.
        int delivered = 0;
        if (c.withHandler)
            bus->SetCopyDataHandler([&](uintptr_t, std::vector<uint8_t>) { ++delivered; });
        // The copy-data method is called directly at the bus's unique name, bypassing SendCopyData
        // and its sender-side size check. The receiver's own checks are what is tested.
        QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromStdString(static_cast<CDBusProgramMessageBus&>(*bus).UniqueName()),
            QString::fromLatin1(kDBusObjectPath), QString::fromLatin1(kDBusInterface),
            QString::fromLatin1(kDBusCopyDataMethod));
        // The arguments are the number 1 as an unsigned 64-bit value and a byte array of the
        // case's size.
        call << static_cast<qulonglong>(1) << QByteArray(static_cast<qsizetype>(c.size), 'x');
        // Asynchronous, since the receiving bus is in this same thread and answers only while
        // events are pumped.
        QDBusPendingCall pending = foreign.asyncCall(call);
        ASSERT_TRUE(PumpUntil([&] { return pending.isFinished(); }));
        EXPECT_TRUE(pending.isError());
        // The error name tells the two refusals apart.
        EXPECT_EQ(pending.error().name().toStdString(), c.expectedError);
        EXPECT_EQ(delivered, 0);
    }
}

// Signals with the wrong arguments must be ignored, with no handler call.
TEST_F(DBusProgramMessageBusTest, MalformedSignalsAreIgnored)
{
    Program receiver(CDBusProgramMessageBus::ConnectToAddress(daemon.Address()));
    receiver.bus->Listen(kTitle);
    QDBusConnection foreign = Foreign();
    // Builds a fresh signal on the bus's path, interface and signal name each time, because each
    // variant gets its own arguments.
    const auto signal = [] {
        return QDBusMessage::createSignal(QString::fromLatin1(kDBusObjectPath),
                                          QString::fromLatin1(kDBusInterface),
                                          QString::fromLatin1(kDBusRegisteredMessageSignal));
    };
    // Only the name, without the two numbers.
    QDBusMessage nameOnly = signal();
    nameOnly << QString::fromStdWString(kTitle);
    // The right argument count with the wrong types: the numbers are sent as strings.
    QDBusMessage wrongTypes = signal();
    wrongTypes << QString::fromStdWString(kTitle) << QString("0") << QString("1");
    // A name one character past the bound, with correctly typed numbers.
    QDBusMessage overlongName = signal();
    overlongName << QString(static_cast<qsizetype>(kMaxMessageNameChars + 1), 'V') << qulonglong(0)
                 << qlonglong(1);
    // Well formed: a name, an unsigned 64-bit value and a signed 64-bit value.
    QDBusMessage good = signal();
    good << QString::fromStdWString(kTitle) << qulonglong(3) << qlonglong(4);
    // All four go through one connection in this order.
    for (const QDBusMessage& m : {nameOnly, wrongTypes, overlongName, good})
        ASSERT_TRUE(foreign.send(m));

    // Signals of one sender arrive in order: the good one last.
    ASSERT_TRUE(PumpUntil([&] { return !receiver.messages.empty(); }));
    // A single arrival carrying 3 and 4 shows that the three malformed signals were dropped.
    ASSERT_EQ(receiver.messages.size(), 1u);
    EXPECT_EQ(receiver.messages[0].wParam, 3u);
    EXPECT_EQ(receiver.messages[0].lParam, 4);
}

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    // A null value means unset, not set to an empty string.
    ScopedEnv(const char* name, const char* value)
        : m_name(name)
    {
        // Copied at once, because the text getenv points to may not stay valid after setenv or
        // unsetenv.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value == nullptr)
            unsetenv(name);
        else
            setenv(name, value, 1);
    }
    // Restores the saved value, or unsets the variable if it was absent at construction.
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* m_name;
    // Empty means the variable was absent, as distinct from present with an empty value.
    std::optional<std::string> m_old;
};

TEST(DBusProgramMessageBusFallback, WithoutABusEverythingAnswersNotSent)
{
    EnsureCoreApplication();
    // With both variables cleared, the session bus has neither an explicit address nor a
    // runtime-folder socket to use. Both are restored when the test ends.
    ScopedEnv noSession("DBUS_SESSION_BUS_ADDRESS", nullptr);
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", nullptr);
    // Three ways of having no connection. Each still yields a bus object, which must refuse
    // everything.
    std::vector<std::pair<const char*, std::unique_ptr<CDBusProgramMessageBus>>> buses;
    buses.emplace_back("no session bus in the environment",
                       CDBusProgramMessageBus::ConnectToSessionBus());
    buses.emplace_back("no address", CDBusProgramMessageBus::ConnectToAddress(""));
    buses.emplace_back("nothing listening", CDBusProgramMessageBus::ConnectToAddress(
                                                "unix:path=/nonexistent/dunwake/bus"));
    const std::vector<uint8_t> block(8, 1);
    for (auto& [what, bus] : buses) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(bus->IsConnected());
        // Listen and SetMessageHandler return nothing, so the check is only that they can be
        // called on an unconnected bus.
        bus->Listen(kTitle);
        bus->SetMessageHandler([](ui::UINT, ui::WPARAM, ui::LPARAM) {});
        // kIpcNotSent rather than kIpcBadArgument, since the arguments are valid and only the
        // connection is missing.
        EXPECT_EQ(bus->Broadcast(kTitle, 0, 1), kIpcNotSent);
        EXPECT_EQ(bus->SendCopyData(std::string(kAudioCaptureProgramName), 1, block), kIpcNotSent);
        EXPECT_FALSE(bus->ClaimProgramName(std::string(kMainProgramName)));
        EXPECT_FALSE(bus->Flush(100));
    }
}

TEST(LocalProgramMessageBus, WithoutAHubNothingIsSent)
{
    // A null hub is the in-process counterpart of having no bus.
    CLocalProgramMessageBus bus(nullptr);
    const std::vector<uint8_t> block(8, 1);
    EXPECT_FALSE(bus.IsConnected());
    EXPECT_EQ(bus.Broadcast(kTitle, 0, 1), kIpcNotSent);
    EXPECT_EQ(bus.SendCopyData(std::string(kAudioCaptureProgramName), 1, block), kIpcNotSent);
    EXPECT_FALSE(bus.ClaimProgramName(std::string(kMainProgramName)));
}

TEST(SessionBusAddress, ChosenFromTheEnvironment)
{
    struct Case {
        const char* what;
        const char* sessionAddress;
        const char* runtimeDir;
        bool socketExists;
        std::string expected;
    };
    // A nonempty explicit address is used as given. Otherwise the runtime folder plus "/bus" is
    // used when that socket exists, else the result is empty. A trailing slash is trimmed and a
    // relative folder is rejected. Path bytes are escaped: "/run/a b;c" gives "%20" for the space
    // and "%3b" for the semicolon.
    const Case cases[] = {
        {"explicit address wins", "unix:path=/tmp/x", "/run/user/1000", true, "unix:path=/tmp/x"},
        {"user bus socket", nullptr, "/run/user/1000", true, "unix:path=/run/user/1000/bus"},
        {"empty address falls through", "", "/run/user/1000/", true,
         "unix:path=/run/user/1000/bus"},
        {"no socket there", nullptr, "/run/user/1000", false, ""},
        {"relative runtime folder", nullptr, "run/user", true, ""},
        {"nothing set", nullptr, nullptr, true, ""},
        {"escaped path", nullptr, "/run/a b;c", true, "unix:path=/run/a%20b%3bc/bus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The socket check is a function returning the case's socketExists, so no file is touched.
        EXPECT_EQ(SessionBusAddressFrom(c.sessionAddress, c.runtimeDir,
                                        [&](const std::string&) { return c.socketExists; }),
                  c.expected);
    }
}

}  // namespace
}  // namespace dw::platform
