#pragma once
// What the start-up benchmarks share: a copy of the demo station to start on,
// the window of a program written down control by control (kind, place,
// face, size, text) for its hand-built twin (startup_twin) to build with plain
// Qt, and the time from starting a program to the first paint of its main
// window. The paint is seen in Qt's own painting log (the category
// qt.widgets.painting), so any build of the programs can be timed, however
// old: nothing in them has to report it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTextStream>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "DialogLog.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FixedEditView.h"

namespace ltc::bench {

namespace startup_fs = std::filesystem;

// The demo station laid into a scratch folder, as scripts/demo lays it: the
// dietitian's signature dated today. The programs find it through the
// environment the children inherit; prints go to a folder of their own, and
// every message box is answered and written down, so none can wait.
class DemoStation {
public:
    explicit DemoStation(const std::string& sourceDir) {
        root_ = startup_fs::temp_directory_path() / ("startup-bench-" + std::to_string(::getpid()));
        startup_fs::remove_all(root_);
        startup_fs::copy(startup_fs::path(sourceDir) / "demo" / "station", root_, startup_fs::copy_options::recursive);
        const startup_fs::path signa = root_ / "c" / "qmt" / "prog" / "setup" / "signa.4";
        if (startup_fs::exists(signa)) {
            std::FILE* f = std::fopen(signa.c_str(), "r+b");
            if (f) {
                char today[16];
                const std::time_t now = std::time(nullptr);
                std::strftime(today, sizeof today, "%m-%d-%Y", std::localtime(&now));
                std::fseek(f, 7, SEEK_SET);
                std::fwrite(today, 1, 10, f);
                std::fclose(f);
            }
        }
        startup_fs::create_directories(root_ / "prints");
        setenv("STATION_ROOT", root_.c_str(), 1);
        setenv("STATION_PRINT_TO", (root_ / "prints").c_str(), 1);
        setenv("STATION_PRINTERS", "PDF", 1);
        setenv("STATION_DIALOG_ANSWERS", "/dev/null", 1);
        setenv("STATION_DIALOG_LOG", dialogLog().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    ~DemoStation() {
        std::error_code ec;
        startup_fs::remove_all(root_, ec);
    }
    const startup_fs::path& root() const { return root_; }
    std::string dialogLog() const { return (root_ / "dialogs.log").string(); }
    // The message boxes the runs met (none on a working station); a save's
    // wait window is none.
    std::string dialogs() const {
        QFile f(QString::fromStdString(dialogLog()));
        return f.open(QIODevice::ReadOnly) ? ltc::test::boxesOfDialogLog(f.readAll().toStdString()) : std::string();
    }

private:
    startup_fs::path root_;
};

// ---- the window written down for its twin ----

inline QString escaped(QString text) {
    text.replace('\\', "\\\\").replace('\t', "\\t").replace('\n', "\\n").replace('\r', "\\r");
    return text;
}

// One line per control, fields separated by tabs:
//   kind name parent x y width height family points bold shown back text tip extra
// kind: window button label framedlabel line check combo spinner image
// multiline editor scrollbar frame panel. back is the colour its own palette
// gives it (empty: the style's). extra: the combo box's items (separated by
// \x1f), the editor's file, caret offset and first visible line (separated
// by |), the image's picture file, a line box's or label's alignment.
class WindowDescription {
public:
    // editorFiles: the host file each editor shows, by control name.
    WindowDescription(const QWidget* window, std::vector<std::pair<QString, QString>> editorFiles)
        : files_(std::move(editorFiles)) {
        add("window", window, QString(), window->windowTitle(), QString());
        walk(window);
    }
    bool save(const std::string& path) const {
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        QTextStream out(&f);
        for (const QString& l : lines_) out << l << '\n';
        return true;
    }
    int controls() const { return int(lines_.size()) - 1; }

private:
    void walk(const QWidget* parent) {
        for (QWidget* w : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w->objectName().isEmpty() || w->isWindow()) continue;
            const QString name = w->objectName();
            if (auto* e = qobject_cast<FixedEditView*>(w)) {
                const QString extra = fileOf(name) + "|" + QString::number(e->model().caret()) + "|" +
                                      QString::number(e->firstVisibleLine());
                QFont f(e->fontFamily());
                f.setPointSizeF(e->model().fontSize());
                f.setBold(e->model().bold());
                add("editor", w, parent->objectName(), QString(), extra, &f);
            } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
                add("multiline", w, parent->objectName(), p->toPlainText(), QString());
            } else if (auto* l = qobject_cast<QLineEdit*>(w)) {
                add("line", w, parent->objectName(), l->text(), QString::number(int(l->alignment())));
            } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
                add("check", w, parent->objectName(), c->text(), QString::number(int(c->checkState())));
            } else if (auto* b = qobject_cast<QPushButton*>(w)) {
                add("button", w, parent->objectName(), b->text(), QString());
            } else if (auto* l = qobject_cast<QLabel*>(w)) {
                add(l->frameShape() == QFrame::NoFrame ? "label" : "framedlabel", w, parent->objectName(), l->text(),
                    QString::number(int(l->alignment())));
            } else if (auto* c = qobject_cast<QComboBox*>(w)) {
                QStringList items;
                for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
                add("combo", w, parent->objectName(), c->currentText(), items.join(QChar(0x1f)));
            } else if (qobject_cast<Spinner*>(w)) {
                add("spinner", w, parent->objectName(), QString(), QString());
            } else if (auto* i = qobject_cast<ImageBox*>(w)) {
                add("image", w, parent->objectName(), QString(), i->picture().isNull() ? QString() : fileOf(name));
            } else if (qobject_cast<QScrollBar*>(w)) {
                add("scrollbar", w, parent->objectName(), QString(), QString());
            } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
                add("frame", w, parent->objectName(), g->title(), QString());
                walk(w);
            } else {
                add("panel", w, parent->objectName(), QString(), QString());
                walk(w);
            }
        }
    }
    QString fileOf(const QString& name) const {
        for (const auto& [control, file] : files_)
            if (control == name) return file;
        return QString();
    }
    void add(const char* kind, const QWidget* w, const QString& parent, const QString& text, const QString& extra,
             const QFont* font = nullptr) {
        const QFont f = font ? *font : w->font();
        const QRect g = w->geometry();
        const QString back = w->testAttribute(Qt::WA_SetPalette) ? w->palette().color(w->backgroundRole()).name()
                                                                 : QString();
        QStringList fields{QString::fromLatin1(kind), w->objectName(), parent.isEmpty() ? "-" : parent,
                           QString::number(g.x()), QString::number(g.y()), QString::number(g.width()),
                           QString::number(g.height()), f.family(), QString::number(f.pointSizeF()),
                           f.bold() ? "1" : "0", w->isVisibleTo(w->window()) || w->isWindow() ? "1" : "0", back,
                           escaped(text), escaped(w->toolTip()), escaped(extra)};
        lines_ << fields.join('\t');
    }

    std::vector<std::pair<QString, QString>> files_;
    QStringList lines_;
};

// ---- timing a start ----

// The log line of the first paint of the window named window.
inline bool firstPaintOf(const QByteArray& log, const QByteArray& window) {
    for (const QByteArray& line : log.split('\n'))
        if (line.contains("qt.widgets.painting: Flushing QRegion") && line.contains("name=\"" + window + "\")"))
            return true;
    return false;
}

struct Start {
    double ms = -1;     // from the start of the process to the first paint; -1: none came
    QByteArray output;  // what the program wrote up to then
};

// Starts program (with args) and waits for the first paint of its window
// named window; then ends it, as the time after that is not the start-up's.
inline Start timeStart(const QString& program, const QStringList& args, const QByteArray& window) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_LOGGING_RULES", "qt.widgets.painting.info=true");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    Start s;
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForStarted(10000)) return s;
    QByteArray pending;
    while (p.state() != QProcess::NotRunning || p.bytesAvailable() > 0) {
        if (!p.waitForReadyRead(30000) && p.bytesAvailable() == 0) break;
        const QByteArray got = p.readAll();
        s.output += got;
        pending += got;
        const int lastLineEnd = pending.lastIndexOf('\n');
        if (lastLineEnd < 0) continue;
        if (firstPaintOf(pending.left(lastLineEnd), window)) {
            s.ms = t.nsecsElapsed() / 1e6;
            break;
        }
        pending = pending.mid(lastLineEnd + 1);
    }
    p.kill();
    p.waitForFinished(5000);
    return s;
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The program and twin of a start-up benchmark: by default the ones of this
// build (bin/ beside bench/), or the ones named with --program and --twin,
// so the same benchmark can time an older build's program.
struct StartupOptions {
    QString program, twin;
    int runs = 15;
};

inline StartupOptions startupOptions(int argc, char** argv, const char* programName) {
    const QString benchDir = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath();
    StartupOptions o;
    o.program = benchDir + "/../bin/" + programName;
    o.twin = benchDir + "/startup_twin";
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--program") o.program = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--twin") o.twin = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--runs") o.runs = std::max(1, std::atoi(argv[++i]));
    }
    return o;
}

// A start-up benchmark: the program, the name of its main window, what the
// window shows when its first paint comes, and how the window is written
// down for the twin (describe: after the program's start-up in this process,
// into the file; false when the program does not start; controls: how many).
struct StartupBench {
    const char* name;      // of the benchmark
    const char* program;   // in bin/
    const char* window;    // the main window's object name
    const char* caption;   // its caption, for the window with one label
    const char* shows;     // what the program shows at its first paint
    std::function<bool(int argc, char** argv, const std::string& file, int& controls)> describe;
};

// Times the program, its twin and a window with one label, runs alternating;
// prints the medians and, on its last line, the ratio of the program to its
// twin with the aim.
inline int runStartupBench(int argc, char** argv, const StartupBench& b, const DemoStation& station) {
    const StartupOptions o = startupOptions(argc, argv, b.program);
    const std::string twinFile = (station.root() / (std::string(b.window) + ".twin")).string();
    const std::string labelFile = (station.root() / "label.twin").string();
    int controls = 0;
    // --describe <file>: only the window written down, to look at.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--describe") return b.describe(argc, argv, argv[i + 1], controls) ? 0 : 1;
    if (!b.describe(argc, argv, twinFile, controls)) {
        std::fprintf(stderr, "%s does not start on the demo station\n", b.program);
        return 1;
    }
    {
        QFile f(QString::fromStdString(labelFile));
        if (!f.open(QIODevice::WriteOnly)) return 1;
        const QString w = QString::fromLatin1(b.window), c = QString::fromLatin1(b.caption);
        f.write(QString("window\t%1\t-\t0\t23\t800\t600\tSans Serif\t9\t0\t1\t\t%2\t\t\n"
                        "label\tLabel1\t-\t10\t10\t200\t20\tSans Serif\t9\t0\t1\t\t%2\t\t0\n")
                    .arg(w, c)
                    .toUtf8());
    }

    std::vector<double> program, twin, label;
    auto run = [&](const QString& exe, const QStringList& args, std::vector<double>* into) {
        const Start s = timeStart(exe, args, b.window);
        if (s.ms < 0) {
            std::fprintf(stderr, "%s showed no window; it wrote:\n%s\n", qPrintable(exe),
                         s.output.right(2000).constData());
            std::exit(1);
        }
        if (into) into->push_back(s.ms);
    };
    // Warm the file cache for all three.
    run(o.program, {}, nullptr);
    run(o.twin, {QString::fromStdString(twinFile)}, nullptr);
    run(o.twin, {QString::fromStdString(labelFile)}, nullptr);
    for (int i = 0; i < o.runs; ++i) {
        run(o.twin, {QString::fromStdString(labelFile)}, &label);
        run(o.twin, {QString::fromStdString(twinFile)}, &twin);
        run(o.program, {}, &program);
    }
    const double p = median(program), t = median(twin), l = median(label);
    std::printf("%s: %s, platform %s, %d runs each, median from process start to the first paint of %s\n", b.name,
                qPrintable(o.program), std::getenv("QT_QPA_PLATFORM"), o.runs, b.window);
    std::printf("  a window with one label (the font system's start): %8.1f ms\n", l);
    std::printf("  the twin, %s's %d controls in plain Qt: %8.1f ms  (%.1f ms beyond the label)\n", b.window,
                controls, t, t - l);
    std::printf("  %s, %s: %8.1f ms  (%.1f ms beyond the label)\n", b.program, b.shows, p, p - l);
    if (const std::string boxes = station.dialogs(); !boxes.empty())
        std::printf("  message boxes met (a station fault?): %s\n", boxes.c_str());
    std::printf("ratio: %.2f (aim: at most 1.2)\n", p / t);
    return 0;
}

}  // namespace ltc::bench
