// The receiver administrator: who may change or delete the clicked receiver, the re-selection after a
// filter change, deleting (today's sales, the server's refusal, a leaf with its own rows), the
// workbook read back, the receiver editor's protocol, and Arbol.txt's life.
#include "core/qespSearchTreeview.h"
#include "network/Receptor.h"
#include "platform/base/XlsxReader.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkbookXml.h"
#include "tests/network/NetworkForms.h"
#include "tests/support/FormDriver.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>


using namespace gvb::test;

namespace {

// Stands in for the receiver editor: its mode and code box, as the administrator sets them.
class ReceptorEditorStandIn : public TForm {
public:
    // The object name "frmModifiRece" is what the editor handlers in the creation test wait for.
    // The two line edits named "MISION" and "cCodigo" are where the administrator writes its mode
    // and the receiver code.
    ReceptorEditorStandIn() {
        setObjectName(QStringLiteral("frmModifiRece"));
        gvb::ui::named(new QLineEdit(this), QStringLiteral("MISION"));
        gvb::ui::named(new QLineEdit(this), QStringLiteral("cCodigo"));
    }
    // Looks the line edit up by object name and dereferences it at once, so only the two names
    // created in the constructor may be passed.
    QString field(const char* name) const { return findChild<QLineEdit*>(QLatin1String(name))->text(); }
};

// Adds a temporary folder and helpers to NetworkForms, which supplies data, boxes, exec, scalar,
// auditCount, addUser and signInConsole. The helpers open the administrator and press its tree
// nodes.
class Receptor : public NetworkForms {
protected:
    void SetUp() override {
        NetworkForms::SetUp();
        // A fatal failure in the base setup ends SetUp here, so the folder check never runs on a
        // half-built fixture.
        if (HasFatalFailure()) return;
        // The export and Arbol.txt tests look for their files under dirPath(), so the folder must
        // exist before any test runs.
        ASSERT_TRUE(dir_.isValid());
    }
    void TearDown() override {
        NetworkForms::TearDown();
    }
    // Both the script and ShowModal go through this accessor, so they act on the same
    // administrator instance.
    TfrmReceptor& admin() { return gvb::ui::single<TfrmReceptor>(); }
    // Shows the administrator and runs the script inside it.
    void withAdmin(const std::function<void(TfrmReceptor&)>& script) {
        FormDriver drive;
        drive.when("TfrmReceptor", [&](TForm&) { script(admin()); });
        admin().ShowModal();
        // After ShowModal returns, the driver must have nothing left waiting; otherwise the script
        // never ran and the test's checks were skipped.
        EXPECT_FALSE(drive.pending());
    }
    // Linear scan over every node the tree holds at that moment. It returns null when the code is
    // absent, which the tests use to prove a node was deleted or filtered out.
    static QTreeWidgetItem* nodeOf(TfrmReceptor& f, const QString& code) {
        for (QTreeWidgetItem* n : f.tv->AllNodes())
            if (TQespSearchTreeview::NodeCode(n) == code) return n;
        return nullptr;
    }
    // A left press on the node, as the user gives it.
    static void click(TfrmReceptor& f, const QString& code) {
        QTreeWidgetItem* n = nodeOf(f, code);
        // An ASSERT inside a void helper only returns from click, not from the test. Streaming the
        // code into it names the missing node in the failure.
        ASSERT_NE(n, nullptr) << code.toStdString();
        // Scrolling first gives the item an on-screen rectangle. The click then lands at its
        // centre in viewport coordinates, so it goes through the tree's own mouse handling.
        f.tv->scrollToItem(n);
        QTest::mouseClick(f.tv->viewport(), Qt::LeftButton, {}, f.tv->visualItemRect(n).center());
    }
    // Codes in AllNodes order; the filter test takes the index of "R111" from this list to check
    // el_item.
    static QStringList codes(TfrmReceptor& f) {
        QStringList out;
        for (QTreeWidgetItem* n : f.tv->AllNodes()) out << TQespSearchTreeview::NodeCode(n);
        return out;
    }
    QString dirPath() const { return dir_.path(); }

private:
    gvb::test::TempFolder dir_{gvb::test::TempFolder::Current};
};

TEST_F(Receptor, ModifyAndDeleteFollowTheReceiverCreationOption) {
    gvb::ui::registerForm<ReceptorEditorStandIn>(QStringLiteral("TfrmModifiRece"));
    struct Case {
        const char* name;
        ConsoleIdentity who;
        const char* sicrea;
        const char* clicked;   // its parent decides with "2"
        bool enabled;
    } cases[] = {
        {"head office", kHeadOffice, "0", "R11", true},
        {"head office, only grandchildren: a child of 0001", kHeadOffice, "2", "R2", false},
        {"head office, only grandchildren: an empty parent", kHeadOffice, "2", "R1", true},
        {"sub-bank, creates", kSubBank, "1", "R111", true},
        {"sub-bank, creates nothing", kSubBank, "0", "R1111", false},
        {"sub-bank, only grandchildren: its own child", kSubBank, "2", "R111", false},
        {"sub-bank, only grandchildren: a grandchild", kSubBank, "2", "R1111", true},
    };
    for (const Case& c : cases) {
        // All cases share one body, so the trace labels each failure with its case name.
        SCOPED_TRACE(c.name);
        signInConsole(*data, c.who);
        // The creation option comes from the case for each run. For example, with "0" the head
        // office may still change R11, while a sub-bank console may not change R1111.
        data->sicrea = QString::fromLatin1(c.sicrea);
        withAdmin([&](TfrmReceptor& f) {
            // Before any click nothing is chosen, so modify and delete start off, while add does
            // not depend on a selection.
            EXPECT_FALSE(f.cmdModificar->isEnabled());
            EXPECT_FALSE(f.cmdEliminar->isEnabled());
            EXPECT_TRUE(f.cmdAgregar->isEnabled());
            click(f, QString::fromLatin1(c.clicked));
            // The real mouse click reached the administrator's handler: receptorElegido now shows
            // the clicked code.
            EXPECT_EQ(f.receptorElegido->text(), QString::fromLatin1(c.clicked));
            EXPECT_EQ(f.cmdModificar->isEnabled(), c.enabled);
            EXPECT_EQ(f.cmdEliminar->isEnabled(), c.enabled);
        });
    }
}

TEST_F(Receptor, TheRegisteredReceiverEditorEnablesAddAndModify) {
    // The head office clicking R11 gets delete and modify enabled, as well as add before any
    // click.
    signInConsole(*data, kHeadOffice);
    withAdmin([&](TfrmReceptor& f) {
        EXPECT_TRUE(f.cmdAgregar->isEnabled());
        click(f, "R11");
        EXPECT_TRUE(f.cmdEliminar->isEnabled());
        EXPECT_TRUE(f.cmdModificar->isEnabled());
    });
}

TEST_F(Receptor, TheLastClickedReceiverIsSelectedAgainAfterAFilterChange) {
    signInConsole(*data, kHeadOffice);
    withAdmin([&](TfrmReceptor& f) {
        click(f, "R111");
        // After switching to active receivers only, R111 is still the current item.
        f.cboFiltro->setCurrentIndex(1);   // Activos
        ASSERT_NE(f.tv->currentItem(), nullptr);
        EXPECT_EQ(TQespSearchTreeview::NodeCode(f.tv->currentItem()), "R111");
        // el_item holds, as text, the index of the current node among all shown nodes.
        EXPECT_EQ(f.el_item->text(), QString::number(codes(f).indexOf("R111")));
        f.cboFiltro->setCurrentIndex(2);   // Desactivos: it is not in the tree
        // R3 is the only inactive receiver, so this filter leaves a single node. With R111 hidden,
        // el_item is blank and no item is current.
        EXPECT_EQ(codes(f), QStringList{"R3"});
        EXPECT_EQ(f.el_item->text(), "");
        EXPECT_EQ(f.tv->currentItem(), nullptr);
        // Back on the unfiltered list, the code remembered before the previous filter hid it is
        // selected again.
        f.cboFiltro->setCurrentIndex(0);
        ASSERT_NE(f.tv->currentItem(), nullptr);
        EXPECT_EQ(TQespSearchTreeview::NodeCode(f.tv->currentItem()), "R111");
        // The button collapses and expands the whole tree.
        f.cmdArbol->click();
        // The button's caption offers the opposite action: after collapsing it reads "Expandir
        // Arbol", and after expanding it reads "Contraer Arbol".
        EXPECT_EQ(f.cmdArbol->text(), "Expandir Arbol");
        EXPECT_FALSE(nodeOf(f, "R1")->isExpanded());
        f.cmdArbol->click();
        EXPECT_EQ(f.cmdArbol->text(), "Contraer Arbol");
        // R11 is an inner node, so expanding reaches below the top level, not just the roots.
        EXPECT_TRUE(nodeOf(f, "R11")->isExpanded());
    });
}

TEST_F(Receptor, DeletingChecksTodaysSalesThenTheServerAndAuditsOnlyWhatHappened) {
    // R12 gets its own user and a b_receptores row. These are the rows that deleting R12 must
    // remove, as checked after the form closes.
    addUser("R12", "norte", "clave-norte", rightsWith({1}));
    exec("INSERT INTO b_receptores (cod_receptor, nombre, identificador) VALUES ('R12', 'CAJA', 'TOK-SHARED')");
    signInConsole(*data, kHeadOffice);
    // Baseline, so the final audit count covers only what this test caused.
    const int before = auditCount("Elimino El receptor%");
    withAdmin([&](TfrmReceptor& f) {
        // A1 of R1 sold today.
        click(f, "R1");
        // One queued "yes" answers the single confirmation.
        boxes.confirmAnswers = {true};
        f.cmdEliminar->click();
        // Exactly two events: the confirmation and then the refusal because of today's sales.
        ASSERT_EQ(boxes.events.size(), 2u);
        EXPECT_EQ(boxes.events[0].kind, gvb::ui::DialogEvent::Confirm);
        EXPECT_EQ(boxes.events[0].title, QString::fromUtf8("Información"));
        EXPECT_EQ(boxes.events[0].icon, gvb::ui::Icon::Question);
        EXPECT_EQ(boxes.events[0].text,
                  "Esta seguro de eliminar: \n-El Receptor:R1\n Sera Borrada la Toda la informacion de este Receptor");
        EXPECT_EQ(boxes.last(), "Tiene jugada para el dia de hoy y no podra ser eliminado...");
        EXPECT_NE(nodeOf(f, "R1"), nullptr);

        // R11 sold only annulled lines: the server refuses it for the sub-banks below it.
        boxes.clear();
        click(f, "R11");
        boxes.confirmAnswers = {true};
        f.cmdEliminar->click();
        EXPECT_EQ(boxes.last(), "El receptor tiene receptores por debajo y no puede ser eliminado");
        EXPECT_NE(nodeOf(f, "R11"), nullptr);

        // Answering no does nothing.
        click(f, "R12");
        boxes.confirmAnswers = {false};
        f.cmdEliminar->click();
        EXPECT_NE(nodeOf(f, "R12"), nullptr);

        // A leaf without sales goes, with its own rows; the search still finds it until the rebuild.
        boxes.clear();
        boxes.confirmAnswers = {true};
        f.cmdEliminar->click();
        // Success is silent: no message box at all.
        EXPECT_EQ(boxes.count(gvb::ui::DialogEvent::Message), 0);
        EXPECT_EQ(nodeOf(f, "R12"), nullptr);
        // The deleted node was the selection, so delete is off again until another click.
        EXPECT_FALSE(f.cmdEliminar->isEnabled());
        f.SearchBox->setText("sin taquillas");
        EXPECT_NE(nodeOf(f, "R12"), nullptr);
        f.SearchBox->clear();
        // Switching the filter away and back rebuilds the tree, after which R12 is gone from the
        // search too.
        f.cboFiltro->setCurrentIndex(1);
        f.cboFiltro->setCurrentIndex(0);
        EXPECT_EQ(nodeOf(f, "R12"), nullptr);
    });
    // R1 and R11 survive their refused deletions, so two of the three rows remain.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM datos_banca WHERE codigo_ban IN ('R1', 'R11', 'R12')"), "2");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM usuarios_banca WHERE codigo_ban = 'R12'"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_receptores WHERE cod_receptor = 'R12'"), "0");
    // The refusals and the cancelled attempt wrote no audit; only the one real deletion did.
    EXPECT_EQ(auditCount("Elimino El receptor%") - before, 1);
    EXPECT_EQ(auditCount("Elimino El receptor -> R12 a pesar de que se le advirtio"), 1);
}

TEST_F(Receptor, TheWorkbookHoldsTheShownNodesInPreOrder) {
    signInConsole(*data, kHeadOffice);
    // The session date gives the file its name, "14-12-2026", in day-month-year order.
    data->SAno = 2026, data->SMes = 12, data->SDia = 14;
    withAdmin([&](TfrmReceptor& f) {
        // The first export runs with the whole tree shown and writes the workbook.
        f.cmdExportar->click();
        // A search that shows nothing leaves nothing to export.
        f.SearchBox->setText("no existe");
        // The second export finds nothing visible, so it only shows the message and writes no new
        // file.
        f.cmdExportar->click();
        f.SearchBox->clear();
    });
    const QString file = QDir(dirPath()).filePath("Arbol de Receptores 14-12-2026.xlsx");
    // Message order: the saved path in native separators first, then the empty-tree message.
    EXPECT_EQ(boxes.texts(), (QStringList{"Archivo grabado: " + QDir::toNativeSeparators(file),
                                          QString::fromUtf8("No hay información en el árbol para exportar...")}));
    const auto d = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
    std::vector<std::vector<std::string>> got;
    // Rows 1 through the last used row, columns A through G; an empty cell reads as "".
    for (std::uint32_t r = 1; r <= d.used.lastRow; ++r) {
        std::vector<std::string> row;
        for (std::uint32_t c = 1; c <= 7; ++c) row.push_back(d.cell(r, c) ? d.cell(r, c)->display() : "");
        got.push_back(row);
    }
    // Pre-order: all of R1's sub-tree comes before R12, then R2 and R3. NIVEL counts depth from 0,
    // NIV is depth plus one, and the description indents four spaces per level. R2 is a root even
    // though its parent column holds 0001.
    const std::vector<std::vector<std::string>> want{
        {"NIVEL", "CODIGO", "NOMBRE", "ESTADO", "NIV", "PADRE", "DESCRIPCIÓN (árbol)"},
        {"0", "R1", "NORTE", "ACTIVO", "1", "", "R1 - NORTE"},
        {"1", "R11", "NORTE CENTRO", "ACTIVO", "2", "R1", "    R11 - NORTE CENTRO"},
        {"2", "R111", "CENTRO UNO", "ACTIVO", "3", "R11", "        R111 - CENTRO UNO"},
        {"3", "R1111", "CENTRO UNO A", "ACTIVO", "4", "R111", "            R1111 - CENTRO UNO A"},
        {"1", "R12", "NORTE SIN TAQUILLAS", "ACTIVO", "2", "R1", "    R12 - NORTE SIN TAQUILLAS"},
        {"0", "R2", "SUR", "ACTIVO", "1", "0001", "R2 - SUR"},
        {"0", "R3", "OESTE", "DESACTIVO", "1", "", "R3 - OESTE"},
    };
    EXPECT_EQ(got, want);
    EXPECT_EQ(d.cell(2, 1)->kind, gvb::xlsx::CellKind::Text) << "A2:G2000 is text";
    EXPECT_TRUE(gvb::test::cellStyle(file, "A1").bold);
    // Header fill, then the state font of ACTIVO in row 2 and of DESACTIVO in row 8 (R3), which
    // differ.
    EXPECT_EQ(gvb::test::cellStyle(file, "G1").fill, "FFCCFFCC");
    EXPECT_EQ(gvb::test::cellStyle(file, "D2").font, "FF007700");
    EXPECT_EQ(gvb::test::cellStyle(file, "D8").font, "FFCC0000");
}

TEST_F(Receptor, TheEditorCreatesAndTheTreeShowsTheNewReceiverSelected) {
    gvb::ui::registerForm<ReceptorEditorStandIn>(QStringLiteral("TfrmModifiRece"));
    signInConsole(*data, kHeadOffice);
    withAdmin([&](TfrmReceptor& f) {
        FormDriver editor;
        QString mision, codigo;
        // Acts as the editor saving a new receiver: it records the mode, inserts R13 under R1,
        // writes the code back and sets receptorCreado to "S", which the administrator reads as a
        // creation.
        editor.when("frmModifiRece", [&](TForm& e) {
            auto& s = static_cast<ReceptorEditorStandIn&>(e);
            mision = s.field("MISION");
            exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad) VALUES ('R13', 'NORTE NUEVO', 'R1')");
            s.findChild<QLineEdit*>("cCodigo")->setText("R13");
            f.receptorCreado->setText("S");
        });
        f.cmdAgregar->click();
        // Mode "1" is what the administrator sets for add.
        EXPECT_EQ(mision, "1");
        ASSERT_NE(f.tv->currentItem(), nullptr);
        // The node caption reads code, name, state after "*", level after "/" and parent after
        // "+".
        EXPECT_EQ(f.tv->currentItem()->text(0), "R13 - NORTE NUEVO    *ACTIVO  /2  +R1");

        // Closed without a creation: the tree is not built again.
        editor.when("frmModifiRece", [&](TForm&) {
            // The row reaches the database, but receptorCreado is not set this time.
            exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad) VALUES ('R14', 'SIN AVISO', 'R1')");
        });
        f.cmdAgregar->click();
        EXPECT_EQ(nodeOf(f, "R14"), nullptr);

        // Modify needs a selected receiver; R2 becomes the one passed to the editor.
        click(f, "R2");
        editor.when("frmModifiRece", [&](TForm& e) {
            auto& s = static_cast<ReceptorEditorStandIn&>(e);
            mision = s.field("MISION");
            codigo = s.field("cCodigo");
        });
        f.cmdModificar->click();
        // Mode "2" is modify, and the editor receives the selected code.
        EXPECT_EQ(mision, "2");
        EXPECT_EQ(codigo, "R2");
        EXPECT_FALSE(editor.pending());
    });
}

TEST_F(Receptor, ArbolTxtLivesUntilTheAdministratorCloses) {
    signInConsole(*data, kHeadOffice);
    withAdmin([&](TfrmReceptor& f) {
        // The file is read while the administrator is still open.
        QFile file(gvb::ui::ArbolFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // FF FE is the UTF-16 little-endian byte order mark.
        EXPECT_TRUE(file.read(2) == QByteArray("\xFF\xFE", 2)) << "the storage list in UTF-16 with its mark";
        // The test's handle is released before the form closes and removes the file.
        file.close();
        f.cmdCerrar->click();
    });
    // The file lives in the current folder, which is the temporary folder, and is gone after
    // closing.
    EXPECT_FALSE(QFile::exists(QDir(dirPath()).filePath("Arbol.txt")));
}

}  // namespace
