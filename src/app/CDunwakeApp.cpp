#include "app/CDunwakeApp.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <unistd.h>

#include "app/CAppMessageWindow.h"
#include "app/CAutomationChannel.h"
#include "app/CAutomationExecutor.h"
#include "app/CAutomationServer.h"
#include "app/CEmulatorControl.h"
#include "app/InstanceWake.h"
#include "app/ProgramControlClasses.h"
#include "app/ResourceFolder.h"
#include "app/StartupTables.h"
#include "platform/DebugOutput.h"
#include "platform/Utf8.h"
#include "platform/audio/AudioBackendSelection.h"
#include "platform/audio/AudioLayerSelection.h"
#include "platform/desktop/CDesktopSettingsLauncher.h"
#include "platform/hid/HidBackendSelection.h"
#include "platform/input/CX11DesktopInput.h"
#include "platform/instance/CFlockSingleInstance.h"
#include "platform/ipc/CDBusProgramMessageBus.h"
#include "platform/power/CLogindPowerEvents.h"
#include "platform/screen/CQtScreenInfo.h"
#include "platform/store/CJsonRegistryStore.h"
#include "profiles/ProfileFolders.h"
#include "shell/CMainWnd.h"
#include "shell/CUnbuiltFeatureHandlers.h"
#include "shell/MainWndMessages.h"
#include "shell/audio/CAudioLightingHandlers.h"
#include "shell/audio/CAudioSettingsHandlers.h"
#include "shell/devices/CDeviceList.h"
#include "shell/devices/DeviceVersions.h"
#include "shell/frame/CShellWindows.h"
#include "shell/keys/CKeyAssignmentHandlers.h"
#include "shell/keys/CMacroHandlers.h"
#include "shell/lighting/CKeyboardSettingsHandlers.h"
#include "shell/lighting/CLightingHandlers.h"
#include "shell/mouse/CMouseLightingRoute.h"
#include "shell/mouse/CMouseSettingsHandlers.h"
#include "shell/mouse/CShootHandlers.h"
#include "shell/profiles/CProfileHandlers.h"
#include "shell/settings/SettingsWindowOpener.h"
#include "ui/backend/qt/CQtBackend.h"
#include "ui/core/CControlFactory.h"
#include "ui/core/CFileDialog.h"
#include "ui/core/CImagePrefetch.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/CResourceManager.h"
#include "ui/core/UIMessages.h"
#include "ui/core/UIWindowStyles.h"
#include "widgets/ColorOptionInfo.h"

namespace dw::app {

namespace {

using platform::Utf8ToWide;

constexpr const char* kSkinFolder = "skin\\";
constexpr const wchar_t* kResourceIndex = L"res.xml";
constexpr ui::UINT kTimerStartupWatch = 1;
constexpr ui::UINT kTimerScreenshotSettle = 2;
constexpr ui::UINT kMsgStartWatch = ui::WM_APP + 0x0A02;
// A key or button of the desktop read while a macro is recorded (packed into the parameters).
constexpr ui::UINT kMsgDesktopInput = ui::WM_APP + 0x0A03;
// How long a second instance gives its wake-up message to leave the process.
constexpr int kWakeFlushMs = 1000;

// The style the main window is created with: a skinned pop-up with the caption functions. It is
// created hidden: its "windowinit" would hide it at once anyway, and the first device scan shows
// it, so a visible creation only cost a paint nobody saw (and a flash on the desktop).
constexpr ui::DWORD kMainWindowStyle = ui::WS_POPUP | ui::WS_CLIPSIBLINGS | ui::WS_CLIPCHILDREN |
                                       ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_MINIMIZEBOX;

void Debug(const std::wstring& text)
{
    DebugOutput(L"dunwake: " + text);
}

// Loads the private fonts in their order; a missing or invalid file is skipped without a word
// to the user (the skin then falls back to the system's faces).
int LoadPrivateFonts(ui::IUIBackend& backend, const std::string& resourceFolder)
{
    int loaded = 0;
    for (std::string_view name : kPrivateFontFiles) {
        const std::string path = ResourcePath(resourceFolder, name);
        if (!path.empty() && backend.AddFontFile(Utf8ToWide(path)))
            ++loaded;
        else
            Debug(L"private font not loaded: " + Utf8ToWide(path));
    }
    return loaded;
}

// Why a picture cannot be written to `path`, or empty when its folder takes it.
std::string ScreenshotTargetError(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target(path);
    if (fs::is_directory(target, error))
        return "it is a folder";
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    if (!fs::is_directory(folder, error))
        return "the folder " + folder.string() + " does not exist";
    if (::access(folder.c_str(), W_OK) != 0 ||
        (fs::exists(target, error) && ::access(target.c_str(), W_OK) != 0))
        return "no permission to write there";
    return {};
}

// Off-screen drawing through Qt's own platform plugin, unless the caller chose a platform. Its
// screen is a common laptop's, 1366 x 768, where the window has its normal size (Qt's own
// default, 800 x 600, would draw it smaller). The screen is described in a file Qt reads while
// it starts; `screenFile` keeps that file until then. A platform the caller chose with its own
// settings ("offscreen:configfile=...") is left as it is.
struct TemporaryFile {
    std::string path;
    ~TemporaryFile() { Remove(); }
    void Remove()
    {
        if (!path.empty())
            ::unlink(path.c_str());
        path.clear();
    }
};

void UseOffscreenPlatform(TemporaryFile& screenFile)
{
    if (const char* chosen = std::getenv("QT_QPA_PLATFORM");
        chosen != nullptr && chosen[0] != '\0' && std::string_view(chosen) != "offscreen")
        return;
    std::string path = (std::filesystem::temp_directory_path() / "dunwake-screen-XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    std::string platform = "offscreen";
    if (fd >= 0) {
        static constexpr std::string_view kScreen =
            R"({"screens":[{"name":"offscreen","x":0,"y":0,"width":1366,"height":768,)"
            R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
        if (::write(fd, kScreen.data(), kScreen.size()) == static_cast<ssize_t>(kScreen.size())) {
            platform += ":configfile=" + path;
            screenFile.path = path;
        } else {
            ::unlink(path.c_str());
        }
        ::close(fd);
    }
    ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

}  // namespace

CDunwakeApp::CDunwakeApp(AppOptions options, std::chrono::steady_clock::time_point processStart)
    : m_options(std::move(options)),
      m_processStart(processStart)
{}

CDunwakeApp::~CDunwakeApp() = default;

int CDunwakeApp::Run()
{
    if (m_options.help) {
        std::cout << AppUsage();
        return kExitSuccess;
    }
    // A command line that names an unknown device or a picture that cannot be written is
    // reported first: no hint about displays helps with those.
    if (m_options.emulate) {
        std::string error;
        m_emulator = CEmulatorControl::Create(*m_options.emulate, error);
        if (!m_emulator) {
            std::cerr << "dunwake: " << error << '\n';
            return kExitUsage;
        }
    }
    if (m_options.screenshotPath) {
        if (std::string error = ScreenshotTargetError(*m_options.screenshotPath); !error.empty()) {
            std::cerr << "dunwake: cannot save the window to " << *m_options.screenshotPath << ": "
                      << error << '\n';
            return kExitScreenshotFailed;
        }
    }
    const bool display = HasDisplay(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                    std::getenv("QT_QPA_PLATFORM"));
    TemporaryFile screenFile;
    if (m_options.headless || (m_options.screenshotPath && !display)) {
        UseOffscreenPlatform(screenFile);
    } else if (!display) {
        std::cout << NoDisplayMessage(m_options.command);
        return kExitSuccess;
    }

    const ResourceFolderLookup resources = FindResourceFolder();
    if (resources.source == ResourceFolderSource::NotFound) {
        std::cerr << "dunwake: the resource folder was not found; looked in:\n";
        for (const std::string& folder : resources.tried)
            std::cerr << "    " << folder << '\n';
        std::cerr << "Set DUNWAKE_RESOURCES to the folder holding skin/ and DefaultData/.\n";
        return kExitSuccess;
    }
    Debug(L"resources: " + Utf8ToWide(resources.folder));
    if (m_emulator) {
        hid::SelectHidBackend(m_emulator->Backend());
        // The emulated headset's sound card goes with it: no real card is touched.
        audio::SelectAudioLayer(audio::CreateAudioConfLayer(audio::AudioBackend::Emulated));
    }

    // The backend first: fonts, the message bus and the screens all need its application object.
    ui::qt::CQtBackend backend;
    ui::CMessageLoop loop(backend);
    screenFile.Remove();

    // 6-7. Skin set-up: plain files under "<resources>/skin/", the resource index. Done first,
    // so that the main window's images can be decoded on another thread from now on, while this
    // one loads the fonts, connects to the buses, builds the window and waits for the first
    // device scan; the window's first paint then only draws them.
    ui::CPaintManagerUI::SetInstance(Utf8ToWide(ResourcePath(resources.folder, "")));
    ui::CPaintManagerUI::SetResourceType(ui::UIResourceType::File);
    ui::CPaintManagerUI::SetResourcePath(Utf8ToWide(ResourcePath(resources.folder, kSkinFolder)));
    if (!ui::CResourceManager::GetInstance().LoadResource(kResourceIndex))
        Debug(L"the resource index res.xml could not be loaded");
    // Declared after the backend it decodes with, so that it ends (and joins its thread) first.
    auto imagePrefetch = std::make_shared<ui::CImagePrefetch>(
        backend, ui::CPaintManagerUI::GetResourcePath(),
        ui::CResourceManager::GetInstance().GetXmlPath(CMainWnd::kSkinId));

    // 1. Private fonts.
    LoadPrivateFonts(backend, resources.folder);

    // 4. The product-title message, before the instance test: a second instance needs it.
    const ui::UINT productTitleMessage =
        ui::CMessageLoop::RegisterWindowMessage(std::wstring(msgname::kProductTitle));
    Debug(L"product-title message: " + std::to_wstring(productTitleMessage));

    // 5. Single instance.
    platform::CFlockSingleInstance instance = platform::CFlockSingleInstance::FromEnvironment();
    if (instance.Acquire() == platform::InstanceRole::Second) {
        std::unique_ptr<platform::CDBusProgramMessageBus> bus =
            platform::CDBusProgramMessageBus::ConnectToSessionBus();
        bool woken = bus->IsConnected() &&
                     bus->Broadcast(std::wstring(msgname::kProductTitle), 0,
                                    mainwnd::kShowFromSecondInstance) == platform::kIpcOk &&
                     bus->Flush(kWakeFlushMs);
        // Without a bus the running program is reached through its socket beside the lock.
        if (!woken) {
            std::vector<std::string> sockets;
            for (const std::string& lock : instance.Candidates())
                sockets.push_back(WakeSocketPath(lock));
            woken = WakeRunningInstance(sockets, std::chrono::milliseconds(kWakeFlushMs));
        }
        if (!woken)
            std::cerr << "dunwake: already running, but it could not be asked to show its "
                         "window.\n";
        Debug(L"second instance: asked the first to show its window");
        return kExitSuccess;
    }

    const int exitCode = RunFirstInstance(
        loop, backend, std::move(imagePrefetch),
        instance.HeldPath().empty() ? std::string() : WakeSocketPath(instance.HeldPath()));

    // 16. The instance goes last but for the fonts, which the backend's application object
    // gives back when it ends.
    instance.Release();
    return exitCode;
}

int CDunwakeApp::RunFirstInstance(ui::CMessageLoop& loop, ui::IUIBackend& backend,
                                  std::shared_ptr<ui::CImagePrefetch> imagePrefetch,
                                  const std::string& wakeSocket)
{
    // 7. The program's control classes (the skin was set up in Run).
    const int registered = RegisterProgramControls(ui::CControlFactory::GetInstance());
    Debug(L"control classes registered: " + std::to_wstring(registered) + L" of " +
          std::to_wstring(ProgramControlClasses().size()));

    // 8. The registered messages of the first instance, in their order.
    for (std::wstring_view name : kFirstInstanceMessages)
        ui::CMessageLoop::RegisterWindowMessage(std::wstring(name));

    // The platform services the main window is built on. Each works, or degrades to nothing,
    // on its own: no session bus means no messages between programs, no system bus no
    // suspend and resume.
    std::unique_ptr<platform::CDBusProgramMessageBus> bus =
        platform::CDBusProgramMessageBus::ConnectToSessionBus();
    bus->ClaimProgramName(std::string(platform::kMainProgramName));
    std::unique_ptr<platform::CLogindPowerEvents> power =
        platform::CLogindPowerEvents::ConnectToSystemBus();
    platform::CQtScreenInfo screens;
    platform::CDesktopSettingsLauncher desktopSettings =
        platform::CDesktopSettingsLauncher::FromEnvironment();

    // The device list: discovery, hot-plug and the list entries (on the active HID backend).
    CDeviceList deviceList;
    MainWndServices services;
    services.deviceList = &deviceList;
    services.messageBus = bus.get();
    services.power = power.get();
    services.screens = &screens;
    services.desktopSettings = &desktopSettings;

    // The key assignment panel, the key panel and the key capture; the macro editor and the
    // recorder, which records the desktop's input when the window is on an X server, else
    // through the key capture's hook. The desktop source outlives the handlers that start it.
    std::unique_ptr<platform::CX11DesktopInput> desktopInput;
    if (ui::qt::IsX11Platform())
        desktopInput = std::make_unique<platform::CX11DesktopInput>();
    CMacroHandlers macroHandlers(deviceList);
    CKeyAssignmentHandlers keyHandlers(deviceList, macroHandlers);
    macroHandlers.SetHook(&keyHandlers.RecordingHook());
    services.keysAndMacros = &keyHandlers;
    services.keyPanel = &keyHandlers;
    services.keyInput = &keyHandlers.KeySource();
    // The lighting page: the lighting panel's edits and the keyboard's system settings; what the
    // mouse pages will handle is not built yet.
    CUnbuiltFeatureHandlers unbuiltFeatures;
    const std::filesystem::path pickerFile =
        std::filesystem::path(CProfileFolders::FromEnvironment({}).UserDataRoot()) /
        coloroption::kFileName;
    // The mouse page: DPI stages and their colours, report rate, pointer settings.
    CMouseSettingsHandlers mouseSettings(deviceList, unbuiltFeatures, pickerFile);
    CMouseLightingRoute mouseLighting(mouseSettings, unbuiltFeatures);
    CLightingHandlers lightingHandlers(deviceList, mouseLighting, pickerFile);
    services.lighting = &lightingHandlers;
    CKeyboardSettingsHandlers keyboardSettings(deviceList, lightingHandlers, mouseSettings);
    services.deviceSettings = &keyboardSettings;
    // The mouse page's recoil editor; every other control goes on to the handlers before it.
    CShootHandlers shootHandlers(deviceList, *services.deviceSettings);
    services.deviceSettings = &shootHandlers;
    // The profile bar's flows on the device pages.
    CProfileHandlers profiles(deviceList, CProfileFolders::FromEnvironment({}).UserDataRoot());
    services.profiles = &profiles;

    // The skin window, languages, tray menu, message and about boxes.
    platform::CJsonRegistryStore registry = platform::CJsonRegistryStore::FromEnvironment();
    CShellWindows shellWindows(registry, ShellWindowsPaths::ForProgram());
    // File dialogs start in the folder last used with their filter, also in the next run.
    ui::CFileDialog::KeepFoldersIn(&registry);
    services.windows = &shellWindows;

    // Audio-reactive lighting: the capture program beside the executable runs while a keyboard
    // uses effect 29; everything else of the lighting page goes on to the page's own handlers.
    CAudioLightingHandlers audioLighting(deviceList, bus.get(), lightingHandlers,
                                         ExecutableFolder() + "/dunwake-audio");
    services.lighting = &audioLighting;
    if (const std::wstring dataRoot = CProfileFolders::FromEnvironment({}).UserDataRoot();
        !dataRoot.empty())
        audioLighting.SetStylesPath(dataRoot + CAudioStyles::kFileName);
    deviceList.SetEffectListener([&audioLighting] { audioLighting.FollowEffects(); });
    // The audio checks, colour edits and the capture program's colour sliders of the lighting
    // panel; the page's other controls go on to the keyboard's settings dispatch.
    CAudioSettingsHandlers audioSettings(audioLighting, *services.deviceSettings);
    services.deviceSettings = &audioSettings;

    // 9-12. The main window: created hidden, kept hidden by its "windowinit", shown by the first
    // device scan.
    auto mainWindow = std::make_unique<CMainWnd>(services);
    mainWindow->GetPaintManager().UseImagePrefetch(std::move(imagePrefetch));
    deviceList.Attach(*mainWindow);
    keyHandlers.Attach(*mainWindow);
    macroHandlers.Attach(*mainWindow);
    lightingHandlers.Attach(*mainWindow);
    mouseSettings.Attach(*mainWindow);
    profiles.Attach(*mainWindow);
    audioLighting.Attach(*mainWindow);
    shootHandlers.Attach(*mainWindow);
    shellWindows.Attach(*mainWindow);
    shellWindows.SetTrayGeometrySource(
        [window = mainWindow.get()] { return window->GetTrayIcon().GetGeometry(); });
    // The settings window: the main window's language, and the versions of the devices listed.
    SettingsWindowSources settingsSources;
    settingsSources.paths = SetWndPaths::ForProgram();
    settingsSources.languageIndex = [&shellWindows] {
        return shellWindows.GetLanguageSwitcher().GetCurrentIndex();
    };
    settingsSources.deviceVersions = [&deviceList] { return ReadDeviceVersions(deviceList); };
    shellWindows.SetSettingsWindowOpener(
        [window = mainWindow.get(), &settingsSources](std::optional<ui::UIPoint> topRight) {
            OpenSettingsWindow(*window, settingsSources, topRight);
        });
    if (!mainWindow->Create(loop, nullptr, kMainWindowCaption, kMainWindowStyle, 0,
                            {0, 0, kMainWindowWidth, kMainWindowHeight})) {
        Debug(L"the main window could not be created");
        ui::CResourceManager::GetInstance().Release();
        return kExitSuccess;
    }
    mainWindow->CenterWindow();

    CAppMessageWindow mailbox;
    mailbox.Create(loop);
    CAutomationExecutor executor(loop, *mainWindow, m_emulator.get());
    executor.SetInputSinks(
        [&macroHandlers](platform::RecordedButton button, bool down) {
            macroHandlers.OnMouseButton(button, down);
        },
        // A menu item chosen through automation reaches the window as a chosen item does.
        [&loop, hwnd = mainWindow->GetHWND()](const std::wstring& item) {
            loop.SendMessage(hwnd, ui::WM_MENUCLICK, reinterpret_cast<ui::WPARAM>(&item), 0);
        });
    if (desktopInput) {
        static_assert(sizeof(ui::WPARAM) >= sizeof(uint64_t) &&
                      sizeof(ui::LPARAM) >= sizeof(int64_t));
        macroHandlers.SetDesktopInput(
            desktopInput.get(),
            [&loop, hwnd = mailbox.GetHWND()](const platform::DesktopInputEvent& event) {
                const platform::PackedDesktopInput packed = platform::PackDesktopInput(event);
                loop.PostMessage(hwnd, kMsgDesktopInput, static_cast<ui::WPARAM>(packed.first),
                                 static_cast<ui::LPARAM>(packed.second));
            });
        mailbox.SetMessageHandler(
            kMsgDesktopInput, [&macroHandlers](ui::WPARAM wParam, ui::LPARAM lParam) {
                if (const auto event = platform::UnpackDesktopInput(static_cast<uint64_t>(wParam),
                                                                    static_cast<int64_t>(lParam)))
                    macroHandlers.OnDesktopInput(*event);
                return ui::LRESULT{0};
            });
    }
    deviceList.SetSelectionListener([&macroHandlers] { macroHandlers.OnShownDeviceChanged(); });
    std::unique_ptr<CAutomationChannel> automation;
    if (m_options.automationPath) {
        automation = std::make_unique<CAutomationChannel>(loop, mailbox, executor,
                                                          *m_options.automationPath);
        if (automation->Start() != kAutomationOk)
            std::cerr << "dunwake: the automation channel cannot listen on "
                      << *m_options.automationPath << '\n';
    }
    // A second start that has no session bus asks through this socket to see the window; the
    // request becomes the product-title message a second start sends over the bus.
    std::unique_ptr<CAutomationServer> wake;
    if (!wakeSocket.empty()) {
        const ui::HWND mainHwnd = mainWindow->GetHWND();
        const ui::UINT productTitle =
            ui::CMessageLoop::RegisterWindowMessage(std::wstring(msgname::kProductTitle));
        wake = std::make_unique<CAutomationServer>(
            wakeSocket,
            [&loop, mainHwnd, productTitle](const std::string& line, const std::atomic<bool>&) {
                if (line != kWakeLine)
                    return std::string("error unknown request");
                loop.PostMessage(mainHwnd, productTitle, 0, mainwnd::kShowFromSecondInstance);
                return std::string(kWakeAnswer);
            });
        if (wake->Start() != kAutomationOk) {
            Debug(L"the wake socket cannot listen: " + Utf8ToWide(wakeSocket));
            wake.reset();
        }
    }
    WatchStartup(loop, mailbox, *mainWindow);

    // 13. The message loop.
    loop.Run();

    // 14-15. Teardown: the socket readers first (they reach into the window), then the
    // window (its destruction has already stopped the workers), the resources.
    if (wake)
        wake->Stop();
    if (automation)
        automation->Stop();
    automation.reset();
    mailbox.DestroyWindow();
    mainWindow->DestroyWindow();
    deviceList.SetEffectListener({});
    deviceList.SetSelectionListener({});
    audioLighting.Detach();
    shootHandlers.Detach();
    deviceList.Detach();
    keyHandlers.Detach();
    macroHandlers.Detach();
    lightingHandlers.Detach();
    mouseSettings.Detach();
    mainWindow.reset();
    ui::CFileDialog::KeepFoldersIn(nullptr);
    ui::CResourceManager::GetInstance().Release();
    (void)backend;
    return m_exitCode;
}

void CDunwakeApp::WatchStartup(ui::CMessageLoop& loop, CAppMessageWindow& mailbox,
                               ui::WindowImplBase& mainWindow)
{
    const uint64_t started = loop.GetTickCount();
    // Posted now, handled after the window's "windowinit" (queued before it), which hides the
    // window until the first device scan.
    mailbox.SetMessageHandler(kMsgStartWatch, [this, &loop, &mailbox, &mainWindow,
                                               started](ui::WPARAM, ui::LPARAM) {
        // A window that "windowinit" left visible waits for no scan.
        if (mainWindow.GetHWND() != nullptr && mainWindow.IsWindowVisible()) {
            OnMainWindowShown(loop, mailbox, mainWindow, false);
            return 0;
        }
        mailbox.StartTimer(
            kTimerStartupWatch, kShownPollMs, [this, &loop, &mailbox, &mainWindow, started] {
                const bool shown = mainWindow.GetHWND() != nullptr && mainWindow.IsWindowVisible();
                const bool timedOut = loop.GetTickCount() - started >= kScreenshotWaitMs;
                if (shown || timedOut) {
                    mailbox.StopTimer(kTimerStartupWatch);
                    OnMainWindowShown(loop, mailbox, mainWindow, !shown);
                }
            });
        return 0;
    });
    mailbox.PostMessage(kMsgStartWatch, 0, 0);
}

void CDunwakeApp::OnMainWindowShown(ui::CMessageLoop& loop, CAppMessageWindow& mailbox,
                                    ui::WindowImplBase& mainWindow, bool timedOut)
{
    if (m_shownHandled)
        return;
    m_shownHandled = true;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - m_processStart);
    if (timedOut)
        Debug(L"the window was not shown by a first device scan within " +
              std::to_wstring(kScreenshotWaitMs) + L" ms");
    else
        Debug(L"window shown " + std::to_wstring(elapsed.count()) + L" ms after start");

    if (!m_options.screenshotPath)
        return;
    if (timedOut) {
        std::cerr << "dunwake: no first device scan showed the window; saving it as it is.\n";
        SaveScreenshotAndLeave(loop, mainWindow);
        return;
    }
    mailbox.StartTimer(kTimerScreenshotSettle, kScreenshotSettleMs,
                       [this, &loop, &mailbox, &mainWindow] {
                           mailbox.StopTimer(kTimerScreenshotSettle);
                           SaveScreenshotAndLeave(loop, mainWindow);
                       });
}

void CDunwakeApp::SaveScreenshotAndLeave(ui::CMessageLoop& loop, ui::WindowImplBase& mainWindow)
{
    ui::IUIBackend* backend = mainWindow.GetBackend();
    if (backend == nullptr ||
        !backend->SaveWindowImage(mainWindow.GetHWND(), *m_options.screenshotPath)) {
        std::cerr << "dunwake: cannot save the window to " << *m_options.screenshotPath << '\n';
        m_exitCode = kExitScreenshotFailed;
    }
    // Leave through the tray's "exit" path, so the workers stop as they always do.
    auto command = std::make_shared<std::wstring>(L"exit");
    const auto wParam = reinterpret_cast<ui::WPARAM>(command.get());
    if (!loop.PostMessageOwning(mainWindow.GetHWND(), ui::WM_MENUCLICK, wParam, 0,
                                std::move(command)))
        loop.PostQuitMessage(kExitSuccess);
}

}  // namespace dw::app
