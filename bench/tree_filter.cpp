// The searchable tree with 5,000 receivers: building it, the save and reload every form does, and
// the search filter as the user types (a rare text, a common text, clearing the box). The tree is
// shown, and every step includes the events it leaves behind (layout and painting).
//
//   bench_tree_filter [runs]      prints the median and the worst time of each step in ms
#include "core/qespSearchTreeview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// 20 sub-banks, 15 below each, up to 16 below those: 5,000 nodes in all.
constexpr int kRoots = 20, kChildren = 15, kGrandchildren = 16, kNodes = 5000;

// The searches match against this text, so "desactivo" finds the nodes built with active false and
// the parent's code follows the "+".
QString nodeText(const QString& code, const QString& name, bool active, int level, const QString& parent) {
    return code + " - " + name + "    *" + (active ? "ACTIVO" : "DESACTIVO") + "  /" + QString::number(level) +
           "  +" + parent;
}

// n counts nodes over every level and numbers the codes, four digits zero-padded: the first root
// is R0001 and its first zone R0002. A root with its zones and agencies is 256 nodes, and 20 of
// them would be 5,120, so every loop also stops at kNodes and the last root ends part-way with
// codes up to R5000.
void build(TQespSearchTreeview& tree) {
    tree.clear();
    int n = 0;
    for (int r = 0; r < kRoots && n < kNodes; ++r) {
        const QString rc = QString("R%1").arg(++n, 4, 10, QChar('0'));
        auto* root = tree.AddNode(nullptr, rc, nodeText(rc, QString("Receptoria %1").arg(r), true, 1, ""), {{"niv", 1}});
        for (int c = 0; c < kChildren && n < kNodes; ++c) {
            const QString cc = QString("R%1").arg(++n, 4, 10, QChar('0'));
            // Every fourth zone (c % 4 == 0) and every third agency (g % 3 == 0) are built
            // inactive.
            auto* child = tree.AddNode(root, cc, nodeText(cc, QString("Zona %1-%2").arg(r).arg(c), c % 4 != 0, 2, rc),
                                       {{"niv", 2}});
            for (int g = 0; g < kGrandchildren && n < kNodes; ++g) {
                const QString gc = QString("R%1").arg(++n, 4, 10, QChar('0'));
                tree.AddNode(child, gc, nodeText(gc, QString("Agencia %1 Peñón").arg(n), g % 3 != 0, 3, cc),
                             {{"niv", 3}});
            }
        }
    }
}

// One time per run goes into ms; shown keeps the node count after the step's latest run.
struct Step {
    const char* name;
    std::function<void()> run;
    std::vector<double> ms;
    int shown = 0;
};

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication so the window is drawn offscreen; it replaces any value already in
    // the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // At least one run, 9 by default; an argument that is not a number reads as 0 and becomes 1.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;

    QTemporaryDir dir;
    const QString file = dir.filePath("Arbol.txt");
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QLineEdit;
    auto* tree = new TQespSearchTreeview;
    layout->addWidget(box);
    layout->addWidget(tree);
    // The box drives the filter, so the search steps only set its text.
    tree->SetSearchBox(box);
    window.resize(800, 600);
    window.show();
    // Lets the first show and layout finish before timing, so the first step does not pay for
    // them.
    app.processEvents();

    std::vector<Step> steps{
        {"build 5,000 nodes (AddNode) and expand", [&] { build(*tree); tree->expandAll(); }, {}},
        {"SaveTreeToList + UTF-16 save", [&] { tree->SaveTreeToList(); tree->SaveStorageToFile(file); }, {}},
        {"LoadFromFile (UTF-16) + expand", [&] { tree->LoadFromFile(file); tree->expandAll(); }, {}},
        {"search \"r4321\" (one leaf)", [&] { box->setText("r4321"); }, {}},
        {"search \"desactivo\"", [&] { box->setText("desactivo"); }, {}},
        {"search \"agencia\" (every leaf)", [&] { box->setText("agencia"); }, {}},
        {"clear the search box", [&] { box->clear(); }, {}},
        {"tree view's own save (Latin-1)", [&] { tree->SaveToFile(file); }, {}},
        {"LoadFromFile (Latin-1)", [&] { tree->LoadFromFile(file); }, {}},
    };
    // Steps run in order on the same tree and file, so each load reads what the save just before
    // it wrote and each search starts from the one before.
    for (int i = 0; i < runs; ++i) {
        for (Step& s : steps) {
            QElapsedTimer t;
            t.start();
            s.run();
            // Inside the timing, so a step's layout and painting count with it.
            app.processEvents();
            s.ms.push_back(t.nsecsElapsed() / 1e6);
            s.shown = int(tree->AllNodes().size());
        }
    }
    std::printf("searchable tree, %d nodes in storage, %d runs\n", int(tree->TreeviewStorage.size()), runs);
    std::printf("%-42s %10s %10s %8s\n", "step", "median ms", "worst ms", "shown");
    for (Step& s : steps) {
        std::sort(s.ms.begin(), s.ms.end());
        // The median is the middle element after sorting (the upper one for an even count) and the
        // worst is the last.
        std::printf("%-42s %10.2f %10.2f %8d\n", s.name, s.ms[s.ms.size() / 2], s.ms.back(), s.shown);
    }
    return 0;
}
