#pragma once
// Form1's controls, one row each, in the window's order.
#include <cstddef>

#include "platform/gui/FormBuilder.h"

namespace ltc::fluid {

extern const ControlSpec kForm1Controls[];
extern const std::size_t kForm1ControlCount;

constexpr int kForm1Width = 15840;   // twips
constexpr int kForm1Height = 12240;
constexpr int kForm1Grey = 0xC0C0C0;

}  // namespace ltc::fluid
