// The sub-bank tree builder: every variant's node texts byte for byte and the values each node
// carries, at the head office and at a level-2 sub-bank console; the filter, the sort order and the
// parent rule; Arbol.txt in each variant's encoding read back to the same tree; a failed statement.
#include "core/CoreForms.h"
#include "core/Data.h"
#include "core/ReceiverTree.h"
#include "core/qespSearchTreeview.h"
#include "platform/Dialogs.h"
#include "tests/support/NetworkFixture.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <memory>

using namespace gvb::test;
namespace rt = gvb::receiverTree;
using Filter = gvb::ReceiverTreeOptions::Filter;

namespace {

// The shown tree as TAB-indented lines, in display order.
QStringList receiverTreeShape(const TQespSearchTreeview& tree) {
    QStringList out;
    for (QTreeWidgetItem* n : tree.AllNodes())
        out << QString(TQespSearchTreeview::NodeLevel(n), u'\t') + n->text(0);
    return out;
}

class ReceiverTree : public NetworkDb {
protected:
    void SetUp() override {
        NetworkDb::SetUp();
        ASSERT_TRUE(dir_.isValid());
        installDataNotices();
        data = std::make_unique<TfrmData>();
        data->setConnectParams(db().consoleParams());
        tree = std::make_unique<TQespSearchTreeview>();
    }
    void TearDown() override {
        tree.reset();
        data.reset();
        NetworkDb::TearDown();
    }
    void console(const ConsoleIdentity& who) { signInConsole(*data, who); }
    QByteArray arbolBytes() {
        QFile f(gvb::ui::ArbolFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every node's values against its row of datos_banca: "code|name|status|level|parent|flag".
    void expectValuesOfTheRows(const gvb::ReceiverTreeOptions& o) {
        for (QTreeWidgetItem* n : tree->AllNodes()) {
            const QString code = TQespSearchTreeview::NodeCode(n);
            if (code.compare(u"TODOS", Qt::CaseInsensitive) == 0 || code == u"NINGUNO") {
                EXPECT_FALSE(TQespSearchTreeview::NodeValue(n, "codigo").isValid()) << code.toStdString();
                continue;
            }
            const bool own = code == data->BDBANCA;
            auto v = [&](const char* key) { return TQespSearchTreeview::NodeValue(n, key).toString().toStdString(); };
            const std::string got = v("codigo") + "|" + v("nombre") + "|" + v("estado") + "|" + v("nivel") + "|" +
                                    v("padre") + "|" + v("hijos");
            const std::string want = scalar(
                "SELECT CONCAT_WS('|', codigo_ban, nombre_ban, estado_ban, b_niv_rec(codigo_ban), " +
                std::string(own ? "''" : "codigo_pad") + ", " +
                std::string(o.childrenFlag() ? "LEFT(encargado_ban, 1)" : "''") + ") FROM datos_banca WHERE codigo_ban = " +
                q(code.toStdString()));
            EXPECT_EQ(got, want) << code.toStdString();
        }
    }

    std::unique_ptr<TfrmData> data;
    std::unique_ptr<TQespSearchTreeview> tree;

private:
    gvb::test::TempFolder dir_{gvb::test::TempFolder::Current};
};

enum class FileKind { None, Utf16, SingleByte };

TEST_F(ReceiverTree, EveryVariantAtTheHeadOfficeAndAtASubBankConsole) {
    struct Case {
        const char* name;
        gvb::ReceiverTreeOptions options;
        ConsoleIdentity who;
        FileKind file;
        QStringList lines;
    } cases[] = {
        {"administrator, all", rt::administrator(Filter::None), kHeadOffice, FileKind::Utf16,
         {"R1 - NORTE    *ACTIVO  /1  +", "\tR11 - NORTE CENTRO    *ACTIVO  /2  +R1",
          "\t\tR111 - CENTRO UNO    *ACTIVO  /3  +R11", "\t\t\tR1111 - CENTRO UNO A    *ACTIVO  /4  +R111",
          "\tR12 - NORTE SIN TAQUILLAS    *ACTIVO  /2  +R1", "R2 - SUR    *ACTIVO  /1  +0001",
          "R3 - OESTE    *DESACTIVO  /1  +"}},
        {"administrator, active ones", rt::administrator(Filter::Active), kHeadOffice, FileKind::Utf16,
         {"R1 - NORTE    *ACTIVO  /1  +", "\tR11 - NORTE CENTRO    *ACTIVO  /2  +R1",
          "\t\tR111 - CENTRO UNO    *ACTIVO  /3  +R11", "\t\t\tR1111 - CENTRO UNO A    *ACTIVO  /4  +R111",
          "\tR12 - NORTE SIN TAQUILLAS    *ACTIVO  /2  +R1", "R2 - SUR    *ACTIVO  /1  +0001"}},
        {"administrator, inactive ones", rt::administrator(Filter::Inactive), kHeadOffice, FileKind::Utf16,
         {"R3 - OESTE    *DESACTIVO  /1  +"}},
        {"administrator, sub-bank: its own row is not in the tree", rt::administrator(Filter::None), kSubBank,
         FileKind::Utf16,
         {"R111 - CENTRO UNO    *ACTIVO  /3  +R11", "\tR1111 - CENTRO UNO A    *ACTIVO  /4  +R111"}},
        {"activation", rt::activation(), kHeadOffice, FileKind::SingleByte,
         {"R1 - NORTE    *ACTIVO     /1  +", "\tR11 - NORTE CENTRO    *ACTIVO     /2  +R1",
          "\t\tR111 - CENTRO UNO    *ACTIVO     /3  +R11", "\t\t\tR1111 - CENTRO UNO A    *ACTIVO     /4  +R111",
          "\tR12 - NORTE SIN TAQUILLAS    *ACTIVO     /2  +R1", "R2 - SUR    *ACTIVO     /1  +0001",
          "R3 - OESTE    *DESACTIVO  /1  +"}},
        {"activation, sub-bank", rt::activation(), kSubBank, FileKind::SingleByte,
         {"R111 - CENTRO UNO    *ACTIVO     /3  +R11", "\tR1111 - CENTRO UNO A    *ACTIVO     /4  +R111"}},
        {"parent picker: NINGUNO", rt::parentPicker(), kHeadOffice, FileKind::None,
         {"NINGUNO -", "R1 - NORTE    *ACTIVO  /1", "\tR11 - NORTE CENTRO    *ACTIVO  /2",
          "\t\tR111 - CENTRO UNO    *ACTIVO  /3", "\t\t\tR1111 - CENTRO UNO A    *ACTIVO  /4",
          "\tR12 - NORTE SIN TAQUILLAS    *ACTIVO  /2", "R2 - SUR    *ACTIVO  /1", "R3 - OESTE    *DESACTIVO  /1"}},
        {"parent picker, sub-bank: its own row first", rt::parentPicker(), kSubBank, FileKind::None,
         {"R11 - NORTE CENTRO    *ACTIVO  /2", "R111 - CENTRO UNO    *ACTIVO  /3", "\tR1111 - CENTRO UNO A    *ACTIVO  /4"}},
        {"de-authorisation: children flag", rt::deauthorisation(), kHeadOffice, FileKind::SingleByte,
         {"R1 - NORTE    *ACTIVO  /1 ,1  ", "\tR11 - NORTE CENTRO    *ACTIVO  /2 ,1  R1",
          "\t\tR111 - CENTRO UNO    *ACTIVO  /3 ,1  R11", "\t\t\tR1111 - CENTRO UNO A    *ACTIVO  /4 ,1  R111",
          "\tR12 - NORTE SIN TAQUILLAS    *ACTIVO  /2 ,0  R1", "R2 - SUR    *ACTIVO  /1 ,1  0001",
          "R3 - OESTE    *DESACTIVO  /1 ,1  "}},
        {"de-authorisation, sub-bank: own row with its flag", rt::deauthorisation(), kSubBank, FileKind::SingleByte,
         {"R11 - NORTE CENTRO    *ACTIVO  /2 ,1", "R111 - CENTRO UNO    *ACTIVO  /3 ,1  R11",
          "\tR1111 - CENTRO UNO A    *ACTIVO  /4 ,1  R111"}},
        {"receiver picker, sub-bank", rt::receiverPicker(), kSubBank, FileKind::SingleByte,
         {"R11 - NORTE CENTRO    *ACTIVO  /2 ,1", "R111 - CENTRO UNO    *ACTIVO  /3 ,1  R11",
          "\tR1111 - CENTRO UNO A    *ACTIVO  /4 ,1  R111"}},
        {"blocked numbers: TODOS", rt::blockedNumbers(), kHeadOffice, FileKind::SingleByte,
         {"TODOS -", "R1 - NORTE    *ACTIVO  /1  +", "\tR11 - NORTE CENTRO    *ACTIVO  /2  +R1",
          "\t\tR111 - CENTRO UNO    *ACTIVO  /3  +R11", "\t\t\tR1111 - CENTRO UNO A    *ACTIVO  /4  +R111",
          "\tR12 - NORTE SIN TAQUILLAS    *ACTIVO  /2  +R1", "R2 - SUR    *ACTIVO  /1  +0001",
          "R3 - OESTE    *DESACTIVO  /1  +"}},
        {"blocked numbers, sub-bank", rt::blockedNumbers(), kSubBank, FileKind::SingleByte,
         {"R11 - NORTE CENTRO    *ACTIVO  /2", "R111 - CENTRO UNO    *ACTIVO  /3  +R11",
          "\tR1111 - CENTRO UNO A    *ACTIVO  /4  +R111"}},
        {"dynamic limits: TODOS", rt::dynamicLimits(), kHeadOffice, FileKind::SingleByte,
         {"TODOS -", "R1 - NORTE    *ACTIVO  /1  ", "\tR11 - NORTE CENTRO    *ACTIVO  /2  R1",
          "\t\tR111 - CENTRO UNO    *ACTIVO  /3  R11", "\t\t\tR1111 - CENTRO UNO A    *ACTIVO  /4  R111",
          "\tR12 - NORTE SIN TAQUILLAS    *ACTIVO  /2  R1", "R2 - SUR    *ACTIVO  /1  0001",
          "R3 - OESTE    *DESACTIVO  /1  "}},
        {"dynamic limits, sub-bank: own row without status word", rt::dynamicLimits(), kSubBank, FileKind::SingleByte,
         {"R11 - NORTE CENTRO    *  /2", "R111 - CENTRO UNO    *ACTIVO  /3  R11",
          "\tR1111 - CENTRO UNO A    *ACTIVO  /4  R111"}},
        {"sales monitor: Todos", rt::salesMonitor(), kHeadOffice, FileKind::SingleByte,
         {"Todos -", "R1 - NORTE    *ACTIVO  /1  ", "\tR11 - NORTE CENTRO    *ACTIVO  /2  R1",
          "\t\tR111 - CENTRO UNO    *ACTIVO  /3  R11", "\t\t\tR1111 - CENTRO UNO A    *ACTIVO  /4  R111",
          "\tR12 - NORTE SIN TAQUILLAS    *ACTIVO  /2  R1", "R2 - SUR    *ACTIVO  /1  0001",
          "R3 - OESTE    *DESACTIVO  /1  "}},
        {"sales monitor, sub-bank: own row without parent", rt::salesMonitor(), kSubBank, FileKind::SingleByte,
         {"R11 - NORTE CENTRO    *ACTIVO  /2", "R111 - CENTRO UNO    *ACTIVO  /3  R11",
          "\tR1111 - CENTRO UNO A    *ACTIVO  /4  R111"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(gvb::ui::ArbolFile());
        console(c.who);
        ASSERT_TRUE(gvb::BuildReceiverTree(*data, *tree, c.options));
        EXPECT_EQ(receiverTreeShape(*tree), c.lines);
        expectValuesOfTheRows(c.options);

        const QByteArray bytes = arbolBytes();
        const QString text = c.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        switch (c.file) {
        case FileKind::None: EXPECT_FALSE(QFile::exists(gvb::ui::ArbolFile())); break;
        case FileKind::SingleByte: EXPECT_EQ(bytes, text.toLatin1()); break;
        case FileKind::Utf16: {
            QByteArray want("\xFF\xFE", 2);
            for (QChar ch : text) want.append(char(ch.unicode() & 0xFF)).append(char(ch.unicode() >> 8));
            EXPECT_EQ(bytes, want);
            break;
        }
        }
        if (c.file != FileKind::None) {
            // The file read back by another tree gives the same tree.
            TQespSearchTreeview again;
            again.LoadFromFile(gvb::ui::ArbolFile());
            EXPECT_EQ(receiverTreeShape(again), c.lines);
        }
    }
}

TEST_F(ReceiverTree, FilterSortOrderAndParentsDecideWhatIsLeftOut) {
    console(kHeadOffice);
    exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad, estado_ban) VALUES ('R31', 'OESTE DOS', 'R3', 'A')");
    // An active receiver below an inactive one: its parent is filtered out, so it is not shown.
    ASSERT_TRUE(gvb::BuildReceiverTree(*data, *tree, rt::administrator(Filter::Active)));
    EXPECT_FALSE(receiverTreeShape(*tree).join('\n').contains("R31"));
    ASSERT_TRUE(gvb::BuildReceiverTree(*data, *tree, rt::administrator(Filter::Inactive)));
    EXPECT_EQ(receiverTreeShape(*tree), QStringList{"R3 - OESTE    *DESACTIVO  /1  +"});
    ASSERT_TRUE(gvb::BuildReceiverTree(*data, *tree, rt::administrator(Filter::None)));
    EXPECT_TRUE(receiverTreeShape(*tree).contains("\tR31 - OESTE DOS    *ACTIVO  /2  +R3"));

    // A receiver whose tipo_ban sorts before its parent's comes first and has no parent yet: it is left
    // out, with what hangs below it.
    exec("UPDATE datos_banca SET tipo_ban = 'A' WHERE codigo_ban = 'R111'");
    ASSERT_TRUE(gvb::BuildReceiverTree(*data, *tree, rt::administrator(Filter::None)));
    const QString shown = receiverTreeShape(*tree).join('\n');
    EXPECT_TRUE(shown.contains("R11 - NORTE CENTRO"));
    EXPECT_FALSE(shown.contains("R111 -"));
    EXPECT_FALSE(shown.contains("R1111 -"));
}

TEST_F(ReceiverTree, NodeValuesSurviveASearchAndTheSearchStillFindsAfterAReload) {
    console(kHeadOffice);
    QLineEdit box;
    tree->SetSearchBox(&box);
    ASSERT_TRUE(gvb::BuildReceiverTree(*data, *tree, rt::deauthorisation()));
    box.setText("uno a");
    EXPECT_EQ(receiverTreeShape(*tree),
              (QStringList{"R1 - NORTE    *ACTIVO  /1 ,1  ", "\tR11 - NORTE CENTRO    *ACTIVO  /2 ,1  R1",
                           "\t\tR111 - CENTRO UNO    *ACTIVO  /3 ,1  R11",
                           "\t\t\tR1111 - CENTRO UNO A    *ACTIVO  /4 ,1  R111"}));
    expectValuesOfTheRows(rt::deauthorisation());
    // Built again while the search is in force: the file holds the full tree, not the search's.
    ASSERT_TRUE(gvb::BuildReceiverTree(*data, *tree, rt::deauthorisation()));
    EXPECT_EQ(tree->AllNodes().size(), 7);
    EXPECT_EQ(arbolBytes().count("\r\n"), 7);
}

TEST_F(ReceiverTree, AFailedStatementKeepsTheTreeOrStops) {
    console(kHeadOffice);
    int lost = 0;
    QObject::connect(data.get(), &TfrmData::lostConnection, [&] { ++lost; });
    ASSERT_TRUE(gvb::BuildReceiverTree(*data, *tree, rt::administrator(Filter::None)));
    const QStringList before = receiverTreeShape(*tree);
    auto params = db().consoleParams();
    params.port = 1;   // nothing listens there: the statement and its one retry fail
    data->setConnectParams(params);
    data->Loteria.close();

    EXPECT_FALSE(gvb::BuildReceiverTree(*data, *tree, rt::administrator(Filter::Active)));
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(receiverTreeShape(*tree), before) << "the tree stays as it was";

    EXPECT_FALSE(gvb::BuildReceiverTree(*data, *tree, rt::activation()));
    EXPECT_EQ(lost, 2);
    EXPECT_EQ(tree->topLevelItemCount(), 0) << "no stale status stays in view";
    EXPECT_FALSE(QFile::exists(gvb::ui::ArbolFile())) << "the activation deletes Arbol.txt first";
}

}  // namespace
