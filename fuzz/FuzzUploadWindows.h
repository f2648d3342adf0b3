#pragma once
// The smart file and upload windows of the targets that run the upload: they
// show nothing, and the upload window keeps the caption it is given.
#include <string>

#include "menu/tools/SmartFile.h"
#include "menu/tools/TextUpload.h"
#include "platform/core/FixedEditModel.h"

namespace ltc::fuzz {

struct FuzzSmartWindow : menu::SmartWindow {
    FixedEditModel model;
    FixedEditModel& smartGrid() override { return model; }
};

struct FuzzUploadWindow : menu::UploadWindow {
    std::string title = menu::kForm5Caption;
    std::string caption() override { return title; }
    void setCaption(const std::string& c) override { title = c; }
};

}  // namespace ltc::fuzz
