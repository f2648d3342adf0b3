/*
 * Printers are kept as parallel lists of device names and virtual flags, built from the
 * environment or from Qt's printer list. A surface is handed out by name: a virtual printer gets a
 * PDF surface writing into pdfFolder_, a system printer gets a printer surface. The current and
 * default printers are each kept as a name and an index, and setCurrentIndex sets both together.
 * Name lookups compare exactly, and the first match wins.
 */
#include "platform/gui/print/Printers.h"

#include "platform/gui/print/QtPrintSurface.h"

#include <QPrinterInfo>
#include <QStringList>

#include <cstdlib>

namespace ltc {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFailSuffix = "!fail";

std::string envText(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Pieces are not trimmed and empty ones are dropped: "A,,B," gives {"A","B"}, "A, B" gives {"A","
// B"}, and "" gives none.
std::vector<std::string> splitNames(const std::string& list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        std::string name = list.substr(start, comma - start);
        if (!name.empty()) out.push_back(name);
        start = comma + 1;
    }
    return out;
}

fs::path documentsPrintFolder() {
    std::string docs = envText("XDG_DOCUMENTS_DIR");
    // With HOME unset this is "/Documents".
    if (docs.empty()) docs = envText("HOME") + "/Documents";
    return fs::path(docs) / "ltc-station-prints";
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

Printers Printers::virtualOnly(fs::path folder, std::vector<std::string> names) {
    Printers p;
    p.pdfFolder_ = std::move(folder);
    p.names_ = std::move(names);
    // Every entry is virtual. With an empty list the current index stays -1, so surfaceForCurrent
    // returns nullptr.
    p.virtual_.assign(p.names_.size(), true);
    if (!p.names_.empty()) {
        p.default_ = p.names_.front();
        p.current_ = p.default_;
        p.currentIndex_ = 0;
    }
    return p;
}

Printers Printers::fromEnvironment() {
    std::string printTo = envText("STATION_PRINT_TO");
    if (!printTo.empty()) {
        std::vector<std::string> names = splitNames(envText("STATION_PRINTERS"));
        if (names.empty()) names.push_back("PDF");
        return virtualOnly(fs::path(printTo), std::move(names));
    }

    Printers p;
    p.pdfFolder_ = documentsPrintFolder();
    const QStringList system = QPrinterInfo::availablePrinterNames();
    for (const QString& n : system) {
        p.names_.push_back(n.toStdString());
        p.virtual_.push_back(false);
    }
    // "PDF" always comes last, so this list is never empty and index 0 is always valid.
    p.names_.push_back("PDF");
    p.virtual_.push_back(true);

    const std::string sysDefault = QPrinterInfo::defaultPrinterName().toStdString();
    p.defaultIndex_ = 0;
    // Only a system printer can be the default; a default name that is empty or not listed leaves
    // position 0.
    for (std::size_t i = 0; i < p.names_.size(); ++i)
        if (!p.virtual_[i] && p.names_[i] == sysDefault) p.defaultIndex_ = int(i);
    p.default_ = p.names_[std::size_t(p.defaultIndex_)];
    p.current_ = p.default_;
    p.currentIndex_ = p.defaultIndex_;
    return p;
}

bool Printers::setCurrent(std::string_view deviceName) {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == deviceName) return setCurrentIndex(int(i));
    }
    return false;
}

bool Printers::setCurrentIndex(int index) {
    if (index < 0 || std::size_t(index) >= names_.size()) return false;
    currentIndex_ = index;
    current_ = names_[std::size_t(index)];
    return true;
}

bool Printers::isVirtual(std::string_view deviceName) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == deviceName) return virtual_[i];
    // A name that is not listed counts as not virtual.
    return false;
}

std::unique_ptr<PrintSurface> Printers::surfaceForCurrent() const {
    if (currentIndex_ < 0) return nullptr;
    return surfaceFor(current_);
}

std::unique_ptr<PrintSurface> Printers::surfaceFor(std::string_view deviceName) const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] != deviceName) continue;
        if (virtual_[i])
            return QtPrintSurface::forPdf(pdfFolder_, names_[i], endsWith(names_[i], kFailSuffix));
        return QtPrintSurface::forPrinter(names_[i]);
    }
    return nullptr;
}

}  // namespace ltc
