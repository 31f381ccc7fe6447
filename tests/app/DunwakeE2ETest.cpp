// The real `dunwake` binary, driven as a user would through its automation channel, on an
// emulated keyboard, drawn off-screen, with a private D-Bus session bus and private per-user
// folders: a second start wakes the first and ends at once; the screenshot shows the window; the
// tray's "exit" path ends the process with every worker stopped; the language switches back and
// forth through the main window's language message, with a picture in each language; the
// settings window, opened from the tray menu, lists the emulated devices and switches the
// language.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>

#include "DunwakeProcess.h"
#include "emulator/EmulatedModels.h"
#include "emulator/KeyboardLayout75.h"

namespace dw::app::test {
namespace {

namespace fs = std::filesystem;

constexpr auto kStartBound = 20s;  // start-up on a loaded machine
constexpr auto kExitBound = 15s;   // the workers have 1 s each; the rest is slack for the machine

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DunwakeE2ETest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() /
                 ("dw_e2e_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        for (const char* folder : {"run", "data", "config"})
            fs::create_directories(m_root / folder);
        fs::permissions(m_root / "run", fs::perms::owner_all, fs::perm_options::replace);

        const fs::path busSocket = m_root / "bus";
        ASSERT_TRUE(fs::exists("/usr/bin/dbus-daemon"))
            << "the e2e tests need dbus-daemon (package dbus)";
        m_bus = std::make_unique<ChildProcess>(
            "/usr/bin/dbus-daemon",
            std::vector<std::string>{"--session", "--nofork", "--nopidfile",
                                     "--address=unix:path=" + busSocket.string()},
            std::map<std::string, std::string>{}, (m_root / "dbus.log").string());
        ASSERT_TRUE(m_bus->Started());
        for (int i = 0; i < 200 && !fs::exists(busSocket); ++i)
            std::this_thread::sleep_for(25ms);
        ASSERT_TRUE(fs::exists(busSocket)) << ReadFile(m_root / "dbus.log");

        m_env = {
            {"XDG_RUNTIME_DIR", (m_root / "run").string()},
            {"XDG_DATA_HOME", (m_root / "data").string()},
            {"XDG_CONFIG_HOME", (m_root / "config").string()},
            {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + busSocket.string()},
            {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (m_root / "no-system-bus").string()},
            {"QT_QPA_PLATFORM", "offscreen"},
            {"DISPLAY", ""},
            {"WAYLAND_DISPLAY", ""},
            {"DUNWAKE_DEBUG", "1"},
        };
    }

    void TearDown() override
    {
        m_bus.reset();
        if (!HasFailure())
            fs::remove_all(m_root);
        else
            std::cout << "output of the run kept in " << m_root << '\n';
    }

    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& args,
                                        const std::string& logName)
    {
        auto process = std::make_unique<ChildProcess>(DUNWAKE_BINARY, args, m_env,
                                                      (m_root / logName).string());
        EXPECT_TRUE(process->Started());
        return process;
    }

    std::string Log(const std::string& logName) { return ReadFile(m_root / logName); }

    fs::path m_root;
    std::unique_ptr<ChildProcess> m_bus;
    std::map<std::string, std::string> m_env;
};

// Distinct colours of the picture, up to `limit`.
size_t CountColours(const QImage& image, size_t limit)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < limit; y += 3)
        for (int x = 0; x < image.width() && colours.size() < limit; x += 3)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

TEST_F(DunwakeE2ETest, SecondStartWakesTheFirstWhichQuitsThroughTheTrayExit)
{
    const fs::path socket = m_root / "automation.sock";
    std::unique_ptr<ChildProcess> first = Start(
        {"--headless", "--emulate", "keyboard", "--automation", socket.string()}, "first.log");
    AutomationClient client;
    ASSERT_TRUE(client.Connect(socket.string(), kStartBound)) << Log("first.log");

    // The first device scan shows the window.
    ASSERT_EQ(client.AskUntil("get @window", "visible=1", kStartBound),
              "ok text=MainWnd visible=1 enabled=1 selected=0")
        << Log("first.log");

    // Every arrival, and the end of the first scan, bring the window to the front; let the
    // messages of the first scan run out before hiding it.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));

    // The caption's close button puts it away: to the tray, or, as here where the off-screen
    // desktop has no tray, to the task bar (minimised); either way it is no longer shown.
    ASSERT_EQ(client.Ask("click closebtn"), "ok") << Log("first.log");
    ASSERT_EQ(client.Ask("get @window"), "ok text=MainWnd visible=0 enabled=1 selected=0");
    // It stays hidden while the start-up work that follows the first scan runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(client.Ask("get @window"), "ok text=MainWnd visible=0 enabled=1 selected=0")
        << Log("first.log");

    // A second start ends at once with 0 and brings the first back.
    std::unique_ptr<ChildProcess> second =
        Start({"--headless", "--emulate", "keyboard"}, "second.log");
    EXPECT_EQ(second->WaitExit(kExitBound), 0) << Log("second.log");
    EXPECT_EQ(client.AskUntil("get @window", "visible=1", kStartBound),
              "ok text=MainWnd visible=1 enabled=1 selected=0")
        << Log("first.log");

    // A picture of the window as shown now.
    const fs::path picture = m_root / "main window.png";
    ASSERT_EQ(client.Ask("screenshot " + picture.string()), "ok");
    const QImage image(QString::fromStdString(picture.string()));
    ASSERT_FALSE(image.isNull());
    // The off-screen screen is 1366 x 768: the window fits it at the normal density.
    EXPECT_EQ(image.width(), 1000);
    EXPECT_EQ(image.height(), 640);
    EXPECT_GE(CountColours(image, 16), 16u) << "the picture is blank";

    // The emulator's controls reach the emulated keyboard.
    EXPECT_EQ(client.Ask("emulate plug keyboard-receiver"), "ok");
    EXPECT_EQ(client.Ask("emulate power keyboard off"), "ok");
    EXPECT_EQ(client.Ask("emulate plug toaster").rfind("error unknown device toaster", 0), 0u);

    // Quit leaves through the tray's "exit": the window closes, every worker stops, the process
    // ends with 0 and the socket goes.
    EXPECT_EQ(client.Ask("quit"), "ok");
    EXPECT_EQ(first->WaitExit(kExitBound), 0) << Log("first.log");
    EXPECT_FALSE(fs::exists(socket));
}

TEST_F(DunwakeE2ETest, WithoutASessionBusASecondStartReachesTheFirstThroughItsSocket)
{
    m_env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + (m_root / "no-session-bus").string();
    // A socket path has room for 107 bytes; the test's folder names are long.
    const fs::path runtime = fs::temp_directory_path() / ("dwr" + std::to_string(::getpid()));
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    m_env["XDG_RUNTIME_DIR"] = runtime.string();
    const fs::path wake = runtime / "VEXLO Dunwake 75 tri-mode.wake";
    const fs::path socket = m_root / "automation.sock";
    std::unique_ptr<ChildProcess> first = Start(
        {"--headless", "--emulate", "keyboard", "--automation", socket.string()}, "first.log");
    AutomationClient client;
    ASSERT_TRUE(client.Connect(socket.string(), kStartBound)) << Log("first.log");
    ASSERT_NE(client.AskUntil("get @window", "visible=1", kStartBound).find("visible=1"),
              std::string::npos)
        << Log("first.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_EQ(client.Ask("click closebtn"), "ok") << Log("first.log");
    ASSERT_NE(client.Ask("get @window").find("visible=0"), std::string::npos);
    EXPECT_TRUE(fs::exists(wake)) << "the socket beside the instance lock";

    std::unique_ptr<ChildProcess> second =
        Start({"--headless", "--emulate", "keyboard"}, "second.log");
    EXPECT_EQ(second->WaitExit(kExitBound), 0) << Log("second.log");
    EXPECT_EQ(Log("second.log").find("could not be asked"), std::string::npos) << Log("second.log");
    EXPECT_NE(client.AskUntil("get @window", "visible=1", kStartBound).find("visible=1"),
              std::string::npos)
        << Log("first.log");

    EXPECT_EQ(client.Ask("quit"), "ok");
    EXPECT_EQ(first->WaitExit(kExitBound), 0) << Log("first.log");
    EXPECT_FALSE(fs::exists(wake));
    fs::remove_all(runtime);
}

TEST_F(DunwakeE2ETest, ButtonsThatCannotActSayWhyWhileTheChannelKeepsAnswering)
{
    // No settings program of the desktop can be found.
    m_env["PATH"] = (m_root / "no-programs").string();
    m_env["XDG_CURRENT_DESKTOP"] = "";
    const fs::path socket = m_root / "automation.sock";
    std::unique_ptr<ChildProcess> program = Start(
        {"--headless", "--emulate", "keyboard", "--automation", socket.string()}, "program.log");
    AutomationClient client;
    ASSERT_TRUE(client.Connect(socket.string(), kStartBound)) << Log("program.log");
    ASSERT_NE(client.AskUntil("get @window", "visible=1", kStartBound).find("visible=1"),
              std::string::npos);
    struct Case {
        std::string action;
        std::string message;  // the start of the message box's text, percent-encoded
    };
    const Case cases[] = {
        {"click deng_same_mode", "text=No%20other%20connected%20device"},
        {"emulate plug mouse", ""},
        {"click deng_same_mode", "text=The%20selected%20device%27s%20lighting%20effect%20cannot"},
        {"click windowdeviceset_0", "text=No%20settings%20program%20of%20the%20desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // The click is answered while the message box it opened runs modally.
        ASSERT_EQ(client.Ask(c.action), "ok") << Log("program.log");
        if (c.message.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            continue;
        }
        EXPECT_NE(client.Ask("get MessageText").find(c.message), std::string::npos)
            << Log("program.log");
        EXPECT_NE(client.Ask("get @window").find("text=MsgWnd"), std::string::npos)
            << "the box is in front";
        ASSERT_EQ(client.Ask("click confirm_btn"), "ok");
        EXPECT_NE(client.Ask("get @window").find("enabled=1"), std::string::npos);
    }
    EXPECT_EQ(client.Ask("quit"), "ok");
    EXPECT_EQ(program->WaitExit(kExitBound), 0) << Log("program.log");
}

TEST_F(DunwakeE2ETest, TheWindowFitsTheScreenAtEveryScale)
{
    struct Case {
        const char* screen;  // width x height of the screen
        const char* scale;   // QT_SCALE_FACTOR
        int width;           // the picture, in device pixels
        int height;
    };
    // 1920 x 1080 at scale 2 is 960 x 540 to the program: the window steps down to 78 DPI
    // (812 x 520) instead of being scaled twice to 3000 x 1920.
    const Case cases[] = {
        {"1920x1080", "1", 1500, 960},
        {"1920x1080", "1.5", 1500, 960},
        {"1920x1080", "2", 1624, 1040},
        {"1024x600", "1", 937, 600},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " at " + c.scale);
        const std::string size(c.screen);
        const std::string width = size.substr(0, size.find('x'));
        const std::string height = size.substr(size.find('x') + 1);
        const fs::path screen = m_root / "screen.json";
        std::ofstream(screen) << R"({"screens":[{"name":"S","x":0,"y":0,"width":)" << width
                              << R"(,"height":)" << height
                              << R"(,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
        m_env["QT_QPA_PLATFORM"] = "offscreen:configfile=" + screen.string();
        m_env["QT_SCALE_FACTOR"] = c.scale;
        const std::string logName = "scale" + std::to_string(run++) + ".log";
        const fs::path picture = m_root / (logName + ".png");
        std::unique_ptr<ChildProcess> process =
            Start({"--emulate", "keyboard", "--screenshot", picture.string()}, logName);
        ASSERT_EQ(process->WaitExit(kExitBound + kStartBound), 0) << Log(logName);
        const QImage image(QString::fromStdString(picture.string()));
        ASSERT_FALSE(image.isNull()) << Log(logName);
        EXPECT_EQ(image.width(), c.width);
        EXPECT_EQ(image.height(), c.height);
        EXPECT_LE(image.width(), std::stoi(width)) << "never larger than the screen";
        EXPECT_LE(image.height(), std::stoi(height));
    }
}

// ---- languages ---------------------------------------------------------------------------------

// The main window applies the language at wParam of the language list when it gets this message.
constexpr int kMsgLanguageChosen = 3089;
// A label of the main window that shows a language text, and the key of its text.
constexpr const char* kLabelName = "device_list_title";
constexpr const char* kLabelTextKey = "device_list_title_text";

struct Language {
    std::string file;  // the text file in the skin folder
    qint64 id = 0;     // the number kept in the "LANGUAGE" setting
};

std::vector<Language> ReadLanguageList()
{
    QFile file(QString::fromUtf8(DW_RESOURCES_DIR "/DefaultData/Language.config"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<Language> list;
    for (const QJsonValue& entry :
         QJsonDocument::fromJson(file.readAll()).object().value("Language").toArray()) {
        const QJsonObject object = entry.toObject();
        list.push_back({object.value("Language_file").toString().toStdString(),
                        object.value("Language_ID").toInteger(-1)});
    }
    return list;
}

// The value of `key` in a language's text file; empty when it has none.
std::string ReadLanguageText(const std::string& fileName, const char* key)
{
    QFile file(QString::fromStdString(std::string(DW_RESOURCES_DIR "/skin/") + fileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("Text") &&
            xml.attributes().value("key") == QString::fromUtf8(key))
            return xml.attributes().value("value").toString().toStdString();
    }
    return {};
}

// The decoded text of a "get" answer ("ok text=<percent-encoded> visible=..."); nullopt for
// another answer.
std::optional<std::string> TextOfGetAnswer(const std::string& answer)
{
    constexpr std::string_view kPrefix = "ok text=";
    if (answer.rfind(kPrefix, 0) != 0)
        return std::nullopt;
    const size_t end = answer.find(' ', kPrefix.size());
    const std::string encoded =
        answer.substr(kPrefix.size(), end == std::string::npos ? end : end - kPrefix.size());
    return QByteArray::fromPercentEncoding(QByteArray::fromStdString(encoded)).toStdString();
}

// The stored "LANGUAGE" setting of the per-user settings document; -1 when there is none.
qint64 StoredLanguageId(const fs::path& configHome)
{
    QFile file(QString::fromStdString(
        (configHome / "VEXLO Dunwake 75 tri-mode" / "registry.json").string()));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return QJsonDocument::fromJson(file.readAll())
        .object()
        .value("SOFTWARE\\VEXLO Dunwake 75 tri-mode")
        .toObject()
        .value("LANGUAGE")
        .toInteger(-1);
}

TEST_F(DunwakeE2ETest, LanguageSwitchesThroughTheRunningProgram)
{
    const std::vector<Language> languages = ReadLanguageList();
    ASSERT_GE(languages.size(), 2u) << "the language list names English and Simplified Chinese";

    struct Step {
        int index;            // in the language list
        std::string picture;  // kept in the build folder
    };
    const std::vector<Step> steps = {
        {1, "main-window-zh.png"},
        {0, "main-window-en.png"},
    };

    const fs::path socket = m_root / "automation.sock";
    std::unique_ptr<ChildProcess> program = Start(
        {"--headless", "--emulate", "keyboard", "--automation", socket.string()}, "program.log");
    AutomationClient client;
    ASSERT_TRUE(client.Connect(socket.string(), kStartBound)) << Log("program.log");
    ASSERT_EQ(client.AskUntil("get @window", "visible=1", kStartBound),
              "ok text=MainWnd visible=1 enabled=1 selected=0")
        << Log("program.log");

    std::vector<QImage> pictures;
    std::set<std::string> labelTexts;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.picture);
        const Language& language = languages[static_cast<size_t>(step.index)];
        const std::string expected = ReadLanguageText(language.file, kLabelTextKey);
        ASSERT_FALSE(expected.empty()) << language.file << " has no text " << kLabelTextKey;
        labelTexts.insert(expected);

        // The answer comes once the main window has handled the message.
        ASSERT_EQ(client.Ask("post " + std::to_string(kMsgLanguageChosen) + " " +
                             std::to_string(step.index) + " 0"),
                  "ok")
            << Log("program.log");
        const std::string answer = client.Ask(std::string("get ") + kLabelName);
        EXPECT_EQ(TextOfGetAnswer(answer), expected) << answer;
        EXPECT_EQ(StoredLanguageId(m_root / "config"), language.id) << "the choice was not kept";

        const fs::path picture = fs::path(DW_PICTURES_DIR) / step.picture;
        fs::remove(picture);
        ASSERT_EQ(client.Ask("screenshot " + picture.string()), "ok");
        QImage image(QString::fromStdString(picture.string()));
        ASSERT_FALSE(image.isNull());
        EXPECT_GE(CountColours(image, 16), 16u) << "the picture is blank";
        pictures.push_back(std::move(image));
    }
    EXPECT_EQ(labelTexts.size(), steps.size())
        << "the languages share the label's text; pick another label";
    EXPECT_NE(pictures.front(), pictures.back()) << "the window looks the same in both languages";

    EXPECT_EQ(client.Ask("quit"), "ok");
    EXPECT_EQ(program->WaitExit(kExitBound), 0) << Log("program.log");
}

// The tray menu's right-click message (1025 with WM_RBUTTONUP in lParam) and its settings item.
constexpr int kMsgTrayIcon = 1025;
constexpr int kRightButtonUp = 0x0205;

// A USB release number as the user reads it ("1.05" for 0x0105).
std::string ReleaseText(uint16_t release)
{
    char text[16];
    std::snprintf(text, sizeof text, "%X.%02X", static_cast<unsigned>(release >> 8),
                  static_cast<unsigned>(release & 0xFF));
    return text;
}

TEST_F(DunwakeE2ETest, SettingsWindowFromTheTrayListsTheDevicesAndSwitchesTheLanguage)
{
    const std::vector<Language> languages = ReadLanguageList();
    ASSERT_GE(languages.size(), 2u);
    const fs::path socket = m_root / "automation.sock";
    std::unique_ptr<ChildProcess> program =
        Start({"--headless", "--emulate", "keyboard,mouse", "--automation", socket.string()},
              "program.log");
    AutomationClient client;
    ASSERT_TRUE(client.Connect(socket.string(), kStartBound)) << Log("program.log");
    ASSERT_EQ(client.AskUntil("get @window", "visible=1", kStartBound),
              "ok text=MainWnd visible=1 enabled=1 selected=0")
        << Log("program.log");
    // Both devices of the first scan are listed before the window opens.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));

    // The tray menu, then its settings item.
    ASSERT_EQ(
        client.Ask("post " + std::to_string(kMsgTrayIcon) + " 0 " + std::to_string(kRightButtonUp)),
        "ok");
    ASSERT_NE(client.AskUntil("get setwnd_menu", "visible=1", kStartBound).find("visible=1"),
              std::string::npos)
        << Log("program.log");
    ASSERT_EQ(client.Ask("click setwnd_menu"), "ok");
    ASSERT_NE(
        client.AskUntil("get Language_combox_info", "visible=1", kStartBound).find("visible=1"),
        std::string::npos)
        << Log("program.log");
    EXPECT_EQ(client.Ask("get @window"), "ok text=SetWnd visible=1 enabled=1 selected=0")
        << "the settings window is in front";

    // One item per emulated device with the release it reports, then the program.
    const uint16_t mouseRelease = emu::DescribeModel(emu::DeviceModel::Mouse).cable.version;
    const uint16_t keyboardRelease = emu::DescribeModel(emu::DeviceModel::Keyboard).cable.version;
    const std::pair<std::string, std::string> items[] = {
        {"MS", ReleaseText(mouseRelease)},
        {"Dunwake 75 tri-mode", ReleaseText(keyboardRelease)},
        {ReadLanguageText(languages[0].file, "update_program_name_text"), DW_VERSION_STRING},
    };
    for (size_t i = 0; i < std::size(items); ++i) {
        SCOPED_TRACE(i);
        const std::string index = "[" + std::to_string(i) + "]";
        EXPECT_EQ(TextOfGetAnswer(client.Ask("get check_name_select" + index)), items[i].first);
        EXPECT_EQ(TextOfGetAnswer(client.Ask("get OldRev" + index)), items[i].second);
        EXPECT_EQ(client.Ask("get updateRev" + index), "ok text= visible=0 enabled=1 selected=0")
            << "no update source: nothing is available";
    }
    EXPECT_EQ(client.Ask("get OldRev[3]"), "error no control OldRev[3]");

    // Chinese, chosen in the combo: the main window's texts follow and the choice is kept.
    const fs::path english = fs::path(DW_PICTURES_DIR) / "settings-window-en.png";
    ASSERT_EQ(client.Ask("screenshot " + english.string()), "ok");
    ASSERT_EQ(client.Ask("select Language_combox_info 1"), "ok");
    EXPECT_EQ(TextOfGetAnswer(client.Ask(std::string("get ") + kLabelName)),
              ReadLanguageText(languages[1].file, kLabelTextKey));
    EXPECT_EQ(TextOfGetAnswer(client.Ask("get setwnd_title")),
              ReadLanguageText(languages[1].file, "setwnd_title_text"));
    EXPECT_EQ(StoredLanguageId(m_root / "config"), languages[1].id);
    const fs::path chinese = fs::path(DW_PICTURES_DIR) / "settings-window-zh.png";
    ASSERT_EQ(client.Ask("screenshot " + chinese.string()), "ok");
    EXPECT_NE(QImage(QString::fromStdString(english.string())),
              QImage(QString::fromStdString(chinese.string())));

    // Its close button closes only the settings window.
    ASSERT_EQ(client.Ask("click closebtn"), "ok");
    EXPECT_EQ(client.AskUntil("get @window", "enabled=1", kStartBound),
              "ok text=MainWnd visible=1 enabled=1 selected=0");
    EXPECT_TRUE(fs::exists(m_root / "data" / "VEXLO Dunwake 75 tri-mode" / "updatetime.config"));

    EXPECT_EQ(client.Ask("quit"), "ok");
    EXPECT_EQ(program->WaitExit(kExitBound), 0) << Log("program.log");
}

TEST_F(DunwakeE2ETest, CommandLineWithoutADisplay)
{
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string output;                                   // a part of what the program prints
        std::string absent = "This plugin does not support";  // what it must not print
    };
    const fs::path picture = m_root / "startup.png";
    m_env["QT_QPA_PLATFORM"] = "";
    m_env["DUNWAKE_COMMAND"] = "scripts/run";
    const std::vector<Case> cases = {
        {{}, 0, "xvfb-run -a scripts/run"},
        {{"--help"}, 0, "other-mouse"},
        {{"--frobnicate"}, 2, "Unknown option"},
        {{"--emulate", "toaster", "--headless"}, 2, "Unknown emulated device \"toaster\""},
        // The unknown device is the user's problem, not the missing display.
        {{"--emulate", "toaster"}, 2, "Unknown emulated device \"toaster\"", "no display"},
        {{"--emulate", "keyboard", "--screenshot", (m_root / "missing" / "x.png").string()},
         1,
         "cannot save the window to",
         "window shown"},
        // Drawing off-screen asks for nothing the platform cannot do: no raise(), no tray.
        {{"--emulate", "", "--screenshot", picture.string()}, 0, "window shown", "No such signal"},
        {{"--emulate", "keyboard", "--headless", "--screenshot", picture.string()},
         0,
         "window shown",
         "This plugin does not support raise()"},
    };
    int run = 0;
    for (const Case& c : cases) {
        const std::string logName = "run" + std::to_string(run++) + ".log";
        SCOPED_TRACE(logName);
        std::unique_ptr<ChildProcess> process = Start(c.args, logName);
        EXPECT_EQ(process->WaitExit(kExitBound + kStartBound), c.exitCode) << Log(logName);
        EXPECT_NE(Log(logName).find(c.output), std::string::npos) << Log(logName);
        EXPECT_EQ(Log(logName).find(c.absent), std::string::npos) << Log(logName);
    }
    const QImage image(QString::fromStdString(picture.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(CountColours(image, 16), 16u);
}

// ---- key assignment ------------------------------------------------------------------------------

namespace keys {
// Caps Lock is logical key 63; the emulated keyboard keeps it in the slot its layout gives it.
constexpr int kCapsLock = 63;
// LCtrl alone: type 0x20, modifier bit 0x01, no key; in a profile 0x20 x 65536 + 0x01 x 256.
constexpr int kLeftCtrlJson = 0x200100;

int SlotOf(int logicalKey)
{
    const emu::FactoryKey* key = emu::FindByLogicalKey(static_cast<size_t>(logicalKey));
    return key != nullptr ? key->slot : -1;
}

// The current assignment of `key` in the selected keyboard profile of `dataHome`.
int ProfileAssignment(const fs::path& dataHome, int key)
{
    const fs::path folder = dataHome / "VEXLO Dunwake 75 tri-mode" / "keyboard";
    QFile listFile(QString::fromStdString((folder / "ProfileList.ini").string()));
    if (!listFile.open(QIODevice::ReadOnly))
        return -1;
    const QJsonObject list = QJsonDocument::fromJson(listFile.readAll()).object();
    const QJsonArray entries = list.value("profilelist").toArray();
    const int selected = list.value("profileselect").toInt();
    const QString id = entries.at(selected).toObject().value("profileUUID").toString();
    QFile profile(QString::fromStdString(folder.string()) + "/" + id + ".Json");
    if (!profile.open(QIODevice::ReadOnly))
        return -1;
    const QJsonArray keyList = QJsonDocument::fromJson(profile.readAll())
                                   .object()
                                   .value("Device")
                                   .toArray()
                                   .at(0)
                                   .toObject()
                                   .value("KeyList")
                                   .toArray();
    return keyList.at(key).toObject().value("Assignment").toInt(-1);
}
}  // namespace keys

// Caps Lock becomes Ctrl: the key chosen on the picture, the keyboard-key category, Left Ctrl
// pressed on the computer's keyboard while the key field has the focus, then saved to the
// device; by cable and through the receiver.
TEST_F(DunwakeE2ETest, CapsLockBecomesCtrlThroughTheKeyAssignmentPanel)
{
    const std::string capsButton = "key_" + std::to_string(keys::kCapsLock);
    const int slot = keys::SlotOf(keys::kCapsLock);
    ASSERT_GE(slot, 0);
    for (const std::string device : {"keyboard", "keyboard-receiver"}) {
        SCOPED_TRACE(device);
        fs::remove_all(m_root / "data");
        fs::create_directories(m_root / "data");
        const fs::path socket = m_root / ("keys-" + device + ".sock");
        const std::string log = "keys-" + device + ".log";
        std::unique_ptr<ChildProcess> program =
            Start({"--headless", "--emulate", device, "--automation", socket.string()}, log);
        AutomationClient client;
        ASSERT_TRUE(client.Connect(socket.string(), kStartBound)) << Log(log);
        ASSERT_NE(client.AskUntil("get @window", "visible=1", kStartBound).find("visible=1"),
                  std::string::npos)
            << Log(log);
        ASSERT_EQ(client.Ask("post 3089 0 0"), "ok");  // English
        // The keyboard's page is shown once the keyboard has been read (through the receiver,
        // once the link query found it linked).
        ASSERT_NE(client.AskUntil("get keyboard_device_title", "visible=1", kStartBound)
                      .find("visible=1"),
                  std::string::npos)
            << Log(log);
        EXPECT_NE(client.Ask("get " + capsButton).find("tooltip=Function%3A%20Caps%20Lock"),
                  std::string::npos);
        EXPECT_EQ(client.Ask("emulate keymap " + device + " " + std::to_string(slot)),
                  "ok 20 00 39");

        ASSERT_EQ(client.Ask("click key_Op_tab"), "ok");
        ASSERT_EQ(client.Ask("click " + capsButton), "ok");
        EXPECT_NE(client.Ask("get " + capsButton).find(" set=1"), std::string::npos);
        ASSERT_EQ(client.Ask("select keyset_function_combo 6"), "ok");
        ASSERT_EQ(client.Ask("click keyset_keyboard_text_edit"), "ok");
        ASSERT_EQ(client.Ask("key down LCtrl"), "ok");
        ASSERT_EQ(client.Ask("key up LCtrl"), "ok");
        EXPECT_NE(client.Ask("get key_ComBox_check_1").find("selected=1"), std::string::npos);
        ASSERT_EQ(client.Ask("click key_butt_prosave"), "ok");

        EXPECT_EQ(client.Ask("emulate keymap " + device + " " + std::to_string(slot)),
                  "ok 20 01 00");
        EXPECT_EQ(keys::ProfileAssignment(m_root / "data", keys::kCapsLock), keys::kLeftCtrlJson);
        const std::string caps = client.Ask("get " + capsButton);
        EXPECT_NE(caps.find("text=Caps%20Lock "), std::string::npos) << caps;
        EXPECT_NE(caps.find("L%20Ctrl changed=1 set=1 unset=0"), std::string::npos) << caps;
        EXPECT_NE(client.Ask("get key_64").find("changed=0 set=0 unset=1"), std::string::npos);

        if (device == "keyboard") {
            // Pictures of the key page with the panel open, in English and in Chinese.
            for (const auto& [language, file] :
                 {std::pair{0, "key-assignment-en.png"}, std::pair{1, "key-assignment-zh.png"}}) {
                ASSERT_EQ(client.Ask("post 3089 " + std::to_string(language) + " 0"), "ok");
                const fs::path picture = fs::path(DW_PICTURES_DIR) / file;
                ASSERT_EQ(client.Ask("screenshot " + picture.string()), "ok");
                EXPECT_FALSE(QImage(QString::fromStdString(picture.string())).isNull());
            }
        }
        EXPECT_EQ(client.Ask("quit"), "ok");
        EXPECT_EQ(program->WaitExit(kExitBound), 0) << Log(log);
    }
}

}  // namespace
}  // namespace dw::app::test
