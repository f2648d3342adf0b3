#pragma once
// A window's control table held against the window's design, row by row:
// the design rows a test writes out (place and size in twips, caption, font)
// stand in the table as given, and the built window holds each control at
// its place.
#include <QWidget>
#include <cstring>
#include <gtest/gtest.h>
#include <span>

#include "platform/gui/FormBuilder.h"

namespace ltc::test {

// One control of the design; a null caption or font is not looked at (the
// design gives none), and a control the window lays out again as it runs is
// held only in the table.
struct DesignRow {
    const char* name;
    const char* caption;
    int x, y, width, height;
    const char* font = nullptr;
    double size = 0;
    bool bold = false;
    bool movedLater = false;
};

inline const ControlSpec* rowOf(std::span<const ControlSpec> table, const char* name) {
    for (const ControlSpec& row : table)
        if (std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

inline void expectTableMatches(std::span<const ControlSpec> table, std::span<const DesignRow> design,
                               const QWidget* built) {
    for (const DesignRow& d : design) {
        SCOPED_TRACE(d.name);
        const ControlSpec* row = rowOf(table, d.name);
        ASSERT_NE(row, nullptr) << "no row in the table";
        if (d.caption) { EXPECT_STREQ(row->caption, d.caption); }
        EXPECT_EQ(row->x, d.x);
        EXPECT_EQ(row->y, d.y);
        EXPECT_EQ(row->width, d.width);
        EXPECT_EQ(row->height, d.height);
        if (d.font) {
            EXPECT_STREQ(row->font, d.font);
            EXPECT_EQ(row->size, d.size);
            EXPECT_EQ(row->bold, d.bold);
        }
        if (d.movedLater) continue;
        const auto* w = built->findChild<const QWidget*>(QString::fromLatin1(d.name));
        ASSERT_NE(w, nullptr) << "not in the window";
        EXPECT_EQ(w->geometry(), twipsRect(d.x, d.y, d.width, d.height));
    }
}

}  // namespace ltc::test
