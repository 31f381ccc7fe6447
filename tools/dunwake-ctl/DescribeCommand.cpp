/*
 * Reads a HID report descriptor from a file, either as raw bytes or as hexadecimal text, parses it
 * with the shared HID descriptor parser, and prints one block per top-level collection with its
 * report lengths, report IDs and every button and value capability. RunDescribe does the reading,
 * the text check and the parse, and then hands each parsed collection to PrintCollection.
 * PrintCollection uses the small formatting helpers for usages and report types. Any failure to
 * open, size, decode or parse the file is reported on `err` and returns kExitDeviceError.
 */
#include <cstdio>
#include <fstream>
#include <iterator>

#include "CtlCommands.h"
#include "HexText.h"
#include "platform/hid/HidReportDescriptor.h"

namespace dw::ctl {

namespace {

// No real descriptor comes near this; a bigger file is not one.
constexpr size_t kMaxDescriptorFileBytes = 1 << 20;

using hid::HidReportType;

// Maps the parser's report type to the word printed after "button" or "value".
const char* TypeName(HidReportType type)
{
    switch (type) {
        case HidReportType::Input:
            return "input";
        case HidReportType::Output:
            return "output";
        case HidReportType::Feature:
            return "feature";
    }
    // Reached only for a value outside the three enumerators, since every enumerator returns
    // inside the switch.
    return "?";
}

// Zero-pads to `digits` hex digits after "0x", so Hex(0x0C, 4) gives "0x000c". Wider values are
// not cut short, and the 16-byte buffer holds "0x" plus eight digits.
std::string Hex(uint32_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*x", digits, value);
    return text;
}

std::string UsageText(uint16_t min, uint16_t max, bool isRange)
{
    // A one-usage range prints as a single value. For example, usageMin 1 and usageMax 8 with
    // isRange give "0x0001..0x0008", while 5..5 gives "0x0005".
    return isRange && max != min ? Hex(min, 4) + ".." + Hex(max, 4) : Hex(min, 4);
}

// Only newline, carriage return, tab and printable ASCII count as text. One other byte, such as a
// descriptor's 0x05 usage-page prefix, marks the file as binary.
bool LooksLikeText(const std::vector<uint8_t>& bytes)
{
    for (uint8_t b : bytes) {
        if (!(b == '\n' || b == '\r' || b == '\t' || (b >= 0x20 && b < 0x7F)))
            return false;
    }
    return true;
}

// `number` is the 1-based position that RunDescribe passes in.
void PrintCollection(std::ostream& out, size_t number, const hid::HidCollection& c)
{
    out << "collection " << number << " usage_page=" << Hex(c.usagePage, 4)
        << " usage=" << Hex(c.usage, 4) << " input=" << c.inputReportByteLength
        << " output=" << c.outputReportByteLength << " feature=" << c.featureReportByteLength
        << '\n';
    out << "  report_ids=";
    // Without report IDs, the collection's reports carry no ID byte, so "none" is printed rather
    // than an empty list.
    if (!c.usesReportIds) {
        out << "none";
    } else {
        for (size_t i = 0; i < c.reportIds.size(); ++i)
            out << (i ? "," : "") << static_cast<int>(c.reportIds[i]);
    }
    out << '\n';
    for (const hid::HidButtonCap& cap : c.buttonCaps) {
        out << "  button " << TypeName(cap.reportType)
            << " report_id=" << static_cast<int>(cap.reportId)
            << " usage_page=" << Hex(cap.usagePage, 4)
            << " usage=" << UsageText(cap.usageMin, cap.usageMax, cap.isRange)
            << (cap.isArray ? " array" : " variable") << " count=" << cap.reportCount
            << " bit=" << cap.bitPosition << '\n';
    }
    for (const hid::HidValueCap& cap : c.valueCaps) {
        out << "  value " << TypeName(cap.reportType)
            << " report_id=" << static_cast<int>(cap.reportId)
            << " usage_page=" << Hex(cap.usagePage, 4)
            << " usage=" << UsageText(cap.usageMin, cap.usageMax, cap.isRange)
            << " bits=" << cap.bitSize << " count=" << cap.reportCount
            << " logical=" << cap.logicalMin << ".." << cap.logicalMax
            << " physical=" << cap.physicalMin << ".." << cap.physicalMax
            << " bit=" << cap.bitPosition << '\n';
    }
}

}  // namespace

int RunDescribe(const std::string& file, std::ostream& out, std::ostream& err)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << "The file " << file << " could not be opened.\n";
        return kExitDeviceError;
    }
    std::vector<uint8_t> bytes;
    // The file is read in 4 KiB chunks so the size limit can stop the read before a huge file is
    // held whole.
    char chunk[4096];
    // read() fails on the last, short chunk but still sets gcount(), so the second test keeps
    // those final bytes.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
        // The check runs after each chunk, so at most one chunk beyond the limit is ever read.
        if (bytes.size() > kMaxDescriptorFileBytes) {
            err << "The file " << file << " is too large to be a report descriptor.\n";
            return kExitDeviceError;
        }
    }

    // Binary input is parsed as it stands; only text input is replaced by its decoded bytes.
    std::vector<uint8_t> descriptor = bytes;
    if (LooksLikeText(bytes)) {
        const std::string text(bytes.begin(), bytes.end());
        // The decoded bytes are held to the same 1 MiB limit as a binary file.
        std::optional<std::vector<uint8_t>> parsed = ParseHexBytes(text, kMaxDescriptorFileBytes);
        if (!parsed) {
            err << "The file " << file << " is text but not hexadecimal bytes.\n";
            return kExitDeviceError;
        }
        descriptor = std::move(*parsed);
    }

    hid::HidReportDescriptor parsed;
    const hid::HidDescriptorError error = hid::ParseHidReportDescriptor(descriptor, parsed);
    if (error != hid::HidDescriptorError::None) {
        err << "The report descriptor was refused: " << hid::HidDescriptorErrorName(error) << ".\n";
        return kExitDeviceError;
    }
    for (size_t i = 0; i < parsed.collections.size(); ++i)
        PrintCollection(out, i + 1, parsed.collections[i]);
    return kExitSuccess;
}

}  // namespace dw::ctl
