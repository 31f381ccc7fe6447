#pragma once

// The skin's recoil editor layout wrapped in a window, for tests that build the editor headless.

#include <fstream>
#include <sstream>
#include <string>

namespace dw::test {

inline std::wstring ShootControlLayout()
{
    std::ifstream in(DW_RESOURCES_DIR "/skin/XML/CustomControlXML/ShootControl.xml");
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    xml = xml.substr(xml.find("<ShootControl "));
    return L"<Window>" + std::wstring(xml.begin(), xml.end()) + L"</Window>";
}

}  // namespace dw::test
