#pragma once
// What the print benchmarks' plain QPainter pages share: the station's bytes
// as text, and a printer set up as the virtual PDF printer sets up its own
// (PDF, high resolution, letter landscape without margins, one file a page).
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>

#include <filesystem>
#include <string>

#include "platform/core/CodePage.h"

namespace ltc::bench {

inline QString cp437(const std::string& bytes) {
    QString s;
    s.reserve(int(bytes.size()));
    for (unsigned char c : bytes) s += QChar(char16_t(ltc::cp437ToUnicode(c)));
    return s;
}

inline void setUpPlainPrinter(QPrinter& printer, const std::filesystem::path& file) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    printer.setOutputFileName(QString::fromStdString(file.string()));
}

}  // namespace ltc::bench
