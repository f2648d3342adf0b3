#pragma once
// form1's controls, one row each.
#include <cstddef>

#include "platform/gui/FormBuilder.h"

namespace ltc::record {

extern const ControlSpec kForm1Controls[];
extern const std::size_t kForm1ControlCount;

constexpr int kForm1Width = 9720;  // twips, the design window
constexpr int kForm1Height = 8595;
constexpr int kForm1Grey = 0xC0C0C0;
constexpr const char* kDesignCaption = "VKT Resident Bedfolio    Esc=Quit";

}  // namespace ltc::record
