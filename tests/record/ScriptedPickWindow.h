#pragma once
// The diagnosis and medication pick list's window for tests and fuzz targets:
// its boxes are plain models, and what it was told to show and focus is kept.
#include <string>

#include "platform/core/FixedEditModel.h"
#include "record/entries/PickList.h"

namespace ltc::record::test {

// The pick list's window as the logic sees it: two boxes, a search box, and
// what was shown and focused.
class ScriptedPickWindow : public PickWindow {
public:
    FixedEditModel& listBox() override { return list; }
    FixedEditModel& blockBox() override { return block; }
    std::string searchText() const override { return search; }
    void setSearchText(const std::string& t) override { search = t; }
    void setPickCaption(const std::string& c) override { caption = c; }
    std::string pickCaption() const override { return caption; }
    void showHint(const std::string& h) override { hint = h; }
    void showPick() override { visible = true; }
    void hidePick() override { visible = false; }
    void setListVisible(bool v) override { listVisible = v; }
    void focusList() override { focus = "list"; }
    void focusSearch() override { focus = "search"; }
    void focusBlock() override { focus = "block"; }

    FixedEditModel list, block;
    std::string search, caption, hint, focus;
    bool visible = false, listVisible = true;
};

}  // namespace ltc::record::test
