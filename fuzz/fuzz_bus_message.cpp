// Messages from other programs on the session bus, as the program takes them: RegisteredMessage
// signals with any arguments (decoded by the same function the D-Bus bus runs, then delivered by
// the shared receiving side to the names the main window listens to) and copy-data blocks of any
// kind and size (bounded by the bus, then cut to the main window's audio buffers).
//
// Input: a sequence of records, each starting with one byte that chooses a signal or a block.
// Properties: only listened names reach the handler, under this process's number for the name;
// a block larger than the bound is refused; a kept block never exceeds its buffer.

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <set>
#include <string>
#include <vector>

#include "platform/TextCase.h"
#include "platform/ipc/CProgramMessageBusBase.h"
#include "platform/ipc/DBusNames.h"
#include "platform/ipc/RegisteredMessageSignal.h"
#include "shell/MainWndMessages.h"
#include "shell/RegisteredMessages.h"
#include "ui/core/CMessageLoop.h"

namespace {

using dw::platform::CProgramMessageBusBase;

constexpr size_t kMaxRecords = 32;
constexpr size_t kMaxArguments = 5;
constexpr size_t kMaxBlockBytes = dw::platform::kMaxCopyDataBytes + 4096;

// The receiving side the D-Bus bus shares, with the network left out: what DecodeRegisteredMessageSignal
// accepts is delivered exactly as CDBusProgramMessageBus::OnSignal delivers it.
class FuzzedBus final : public CProgramMessageBusBase {
public:
    bool IsConnected() const override { return false; }
    bool ClaimProgramName(const std::string&) override { return false; }
    int Broadcast(const std::wstring&, dw::ui::WPARAM, dw::ui::LPARAM) override
    {
        return dw::platform::kIpcNotSent;
    }
    int SendCopyData(const std::string&, uintptr_t, std::span<const uint8_t>) override
    {
        return dw::platform::kIpcNotSent;
    }
    bool Flush(int) override { return false; }

    bool ReceiveSignal(const QDBusMessage& message)
    {
        const auto broadcast = dw::platform::DecodeRegisteredMessageSignal(message);
        return broadcast && DeliverMessage(broadcast->name, broadcast->wParam, broadcast->lParam);
    }
    bool ReceiveCopyData(uintptr_t dwData, std::vector<uint8_t> bytes)
    {
        return DeliverCopyData(dwData, std::move(bytes));
    }
};

// Every name the main window listens to.
std::vector<std::wstring> ListenedNames()
{
    namespace msgname = dw::msgname;
    std::vector<std::wstring> names;
    for (std::wstring_view name :
         {msgname::kProductTitle, msgname::kSettingsForward, msgname::kLightHandOverOut,
          msgname::kLightHandOverIn, msgname::kAudioCapture})
        names.emplace_back(name);
    for (std::wstring_view name : msgname::kHookMessages)
        names.emplace_back(name);
    for (std::wstring_view name : msgname::kMouseHookMessages)
        names.emplace_back(name);
    for (std::wstring_view name : msgname::kGameMessages)
        names.emplace_back(name);
    return names;
}

struct Program {
    FuzzedBus bus;
    std::vector<std::wstring> names = ListenedNames();
    std::set<dw::ui::UINT> listenedIds;
    dw::ui::UINT delivered = 0;
    std::array<uint8_t, dw::mainwnd::kAudioSpectrumBufferBytes> spectrum{};
    std::array<uint8_t, dw::mainwnd::kAudioLevelsBufferBytes> levels{};

    Program()
    {
        // The main window registers its names first; the bus then numbers them the same way.
        dw::CRegisteredMessages::Register();
        for (const std::wstring& name : names) {
            bus.Listen(name);
            listenedIds.insert(dw::ui::CMessageLoop::RegisterWindowMessage(name));
        }
        bus.SetMessageHandler(
            [this](dw::ui::UINT id, dw::ui::WPARAM, dw::ui::LPARAM) { delivered = id; });
        // The main window's copy-data handling: the block cut to the buffer of its kind.
        bus.SetCopyDataHandler([this](uintptr_t dwData, std::vector<uint8_t> bytes) {
            const size_t count = dw::mainwnd::AudioBlockBytes(dwData, bytes.size());
            if (count == 0)
                return;
            std::span<uint8_t> buffer = dwData == dw::mainwnd::kCopyDataAudioSpectrum
                                            ? std::span<uint8_t>(spectrum)
                                            : std::span<uint8_t>(levels);
            if (count > buffer.size())
                std::abort();
            std::copy_n(bytes.begin(), count, buffer.begin());
        });
    }
};

Program& TheProgram()
{
    static Program program;
    return program;
}

QString FuzzedName(FuzzedDataProvider& in, const Program& program)
{
    if (in.ConsumeBool()) {
        // A listened name, its case changed here and there.
        std::wstring name =
            program.names[in.ConsumeIntegralInRange<size_t>(0, program.names.size() - 1)];
        for (wchar_t& c : name)
            if (in.ConsumeBool())
                c = static_cast<wchar_t>(std::towupper(c));
        return QString::fromStdWString(name);
    }
    // Long names too: the bound is 255 characters.
    const std::string bytes = in.ConsumeRandomLengthString(600);
    return in.ConsumeBool()
               ? QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()))
               : QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QVariant FuzzedArgument(FuzzedDataProvider& in, const Program& program)
{
    switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0:
            return FuzzedName(in, program);
        case 1:
            return QVariant::fromValue(in.ConsumeIntegral<qulonglong>());
        case 2:
            return QVariant::fromValue(in.ConsumeIntegral<qlonglong>());
        case 3:
            return QVariant::fromValue(in.ConsumeIntegral<int>());
        case 4:
            return QVariant::fromValue(in.ConsumeBool());
        case 5:
            return QVariant::fromValue(in.ConsumeFloatingPoint<double>());
        case 6: {
            const std::string bytes = in.ConsumeRandomLengthString(64);
            return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
        }
        default:
            return QStringList{FuzzedName(in, program)};
    }
}

void ReceiveSignal(FuzzedDataProvider& in, Program& program)
{
    QDBusMessage message =
        QDBusMessage::createSignal(QString::fromLatin1(dw::platform::kDBusObjectPath),
                                   QString::fromLatin1(dw::platform::kDBusInterface),
                                   QString::fromLatin1(dw::platform::kDBusRegisteredMessageSignal));
    QList<QVariant> arguments;
    if (in.ConsumeBool()) {
        // The well-formed shape, so that the delivery behind the checks is reached often.
        arguments << FuzzedName(in, program)
                  << QVariant::fromValue(in.ConsumeIntegral<qulonglong>())
                  << QVariant::fromValue(in.ConsumeIntegral<qlonglong>());
    } else {
        const size_t count = in.ConsumeIntegralInRange<size_t>(0, kMaxArguments);
        for (size_t i = 0; i < count; ++i)
            arguments << FuzzedArgument(in, program);
    }
    message.setArguments(arguments);

    program.delivered = 0;
    const auto decoded = dw::platform::DecodeRegisteredMessageSignal(message);
    const bool taken = program.bus.ReceiveSignal(message);
    if (!taken) {
        if (program.delivered != 0)
            std::abort();
        return;
    }
    // Only a listened name is delivered, under the number this process gave that name.
    if (!decoded || !program.listenedIds.contains(program.delivered))
        std::abort();
    if (program.delivered !=
        dw::ui::CMessageLoop::RegisterWindowMessage(dw::FoldCase(decoded->name)))
        std::abort();
}

void ReceiveCopyData(FuzzedDataProvider& in, Program& program)
{
    static constexpr std::array<uintptr_t, 5> kKinds{dw::mainwnd::kCopyDataAudioSpectrum,
                                                     dw::mainwnd::kCopyDataAudioLevels, 5, 10, 0};
    const uintptr_t kind = in.ConsumeBool()
                               ? kKinds[in.ConsumeIntegralInRange<size_t>(0, kKinds.size() - 1)]
                               : in.ConsumeIntegral<uintptr_t>();
    // The block's size is chosen apart from its content, so that blocks around and beyond the
    // bound are tried without inputs of that size.
    const size_t size = in.ConsumeIntegralInRange<size_t>(0, kMaxBlockBytes);
    const std::string pattern = in.ConsumeRandomLengthString(64);
    std::vector<uint8_t> block(size);
    for (size_t i = 0; i < size && !pattern.empty(); ++i)
        block[i] = static_cast<uint8_t>(pattern[i % pattern.size()]);
    const bool taken = program.bus.ReceiveCopyData(kind, std::move(block));
    if (taken && size > dw::platform::kMaxCopyDataBytes)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Program& program = TheProgram();
    FuzzedDataProvider in(data, size);
    for (size_t n = 0; n < kMaxRecords && in.remaining_bytes() > 0; ++n) {
        if (in.ConsumeBool())
            ReceiveSignal(in, program);
        else
            ReceiveCopyData(in, program);
    }
    return 0;
}
