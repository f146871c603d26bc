// The receiver editor: the options string read back, the save's refusals and what follows a creation
// (audit, the first console user, the administrator's tree), the averages, the premia picker, and the
// parent picker with its confirmation, its rules as a table.
#include "core/Usuredit.h"
#include "core/qespSearchTreeview.h"
#include "network/Cambiopa.h"
#include "network/Listadorece.h"
#include "network/ModifiRece.h"
#include "network/Receptor.h"
#include "network/SelePremia.h"
#include "platform/AmountBox.h"
#include "platform/Controls.h"
#include "tests/network/NetworkForms.h"
#include "tests/support/FormDriver.h"
#include "tests/support/TempFolder.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <optional>

using namespace gvb::test;

namespace {

class ModifiRece : public NetworkForms {
protected:
    void SetUp() override {
        NetworkForms::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(dir_.isValid());   // the administrator's Arbol.txt
    }
    void TearDown() override {
        NetworkForms::TearDown();
    }
    TfrmModifiRece& editor() { return gvb::ui::single<TfrmModifiRece>(); }
    TfrmListadorece& picker() { return gvb::ui::single<TfrmListadorece>(); }
    // Shows the editor in the mode and runs the script inside it.
    void withEditor(int mision, const QString& code, const std::function<void(TfrmModifiRece&)>& script,
                    FormDriver* outer = nullptr) {
        std::optional<FormDriver> own;
        if (!outer) own.emplace();
        FormDriver& drive = outer ? *outer : *own;
        drive.when("TfrmModifiRece", [&](TForm&) { script(editor()); });
        editor().MISION = mision;
        editor().cCodigo->setText(code);
        editor().ShowModal();
    }
    static QTreeWidgetItem* nodeOf(TQespSearchTreeview& tv, const QString& code) {
        for (QTreeWidgetItem* n : tv.AllNodes())
            if (TQespSearchTreeview::NodeCode(n) == code) return n;
        return nullptr;
    }
    // The confirmation answers with the word typed.
    static void answer(FormDriver& drive, const QString& word, QString* asked = nullptr) {
        drive.when("TfrmCambiopa", [word, asked](TForm& f) {
            auto& c = static_cast<TfrmCambiopa&>(f);
            if (asked) *asked = c.padreActual->text() + " -> " + c.padreNuevo->text();
            c.confirmacion->setText(word);
            c.cmdAgregar->click();
        });
    }

private:
    gvb::test::TempFolder dir_{gvb::test::TempFolder::Current};
};

TEST_F(ModifiRece, TheOptionsStringReadsBackByPosition) {
    signInConsole(*data, kHeadOffice);
    TfrmModifiRece& e = editor();
    struct Case {
        const char* stored;
        const char* shown;    // the twelve combos' texts joined by "|"
        bool nros;            // xnros enabled
        const char* saved;    // what the combos save again
    } cases[] = {
        {"", "NO|NO|NO|NO|NO|0|2|NO|0|NO|Ninguno|NO", false, "000000200000"},
        {"10101500213", "SI|NO|SI|NO|SI|5|0|NO|1|SI|Ninguno|NO", true, "101015002100"},
        {"11111051", "SI|SI|SI|SI|SI|0|2|SI|0|NO|Ninguno|NO", false, "111110210000"},
        {"020009913122", "NO|NO|NO|NO|NO|9|9|SI|10|SI|Solo Nietos|SI", true, "000009913121"},
        {"000001x0x0x0", "NO|NO|NO|NO|NO|0|2|NO|0|NO|Ninguno|NO", false, "000000200000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        e.showOptions(QString::fromLatin1(c.stored));
        QStringList shown;
        for (QComboBox* b : {e.xhijo, e.xcuenta, e.xteleR, e.xteleA, e.xalar, e.xaviso, e.xnros, e.xadmi, e.xmulti,
                             e.xtopepa, e.xmodire, e.xmocoage})
            shown << b->currentText();
        EXPECT_EQ(shown.join("|"), QString::fromLatin1(c.shown));
        EXPECT_EQ(e.xnros->isEnabled(), c.nros);
        EXPECT_EQ(e.optionsText(), QString::fromLatin1(c.saved));
    }
    // A change of "Veces" enables or disables "Nros" at once.
    e.xaviso->setCurrentText("3");
    EXPECT_TRUE(e.xnros->isEnabled());
    e.xaviso->setCurrentText("0");
    EXPECT_FALSE(e.xnros->isEnabled());
}

TEST_F(ModifiRece, RefusalsKeepTheEditorOpenAndAuditNothing) {
    exec("UPDATE version SET max_rec = 3");
    signInConsole(*data, kHeadOffice);
    const int before = auditCount("Crear / Modificar Receptores:%");
    FormDriver drive;
    withEditor(1, "", [&](TfrmModifiRece& e) {
        EXPECT_EQ(e.xnivel->text(), "1");
        EXPECT_EQ(e.s, "2");
        EXPECT_EQ(e.premiaTexto->text(), "% Receptor + Premios Rece. +  % Gan Rece.");
        EXPECT_FALSE(e.cmdPorcentajes->isEnabled());
        EXPECT_TRUE(e.xmocoage->isVisibleTo(&e));
        // The code box drops what is not a letter or a digit.
        e.cCodigo->setFocus();
        QTest::keyClicks(e.cCodigo, "N-9.");
        EXPECT_EQ(e.cCodigo->text(), "N9");
        // The minimums are amount boxes: a letter is not taken.
        QTest::keyClicks(e.xminnro, "1a");
        EXPECT_EQ(e.xminnro->text(), "01");
        e.xminnro->setText("0");

        struct Case {
            const char* code;
            const char* padre;
            const char* nivel;
            const char* message;
        } cases[] = {
            {"R1", "R1", "2", "El Código de Receptor no debe ser igual al Codigo Padre"},
            {"R2", "", "1", "Código de Receptor Repetido"},
            {"", "", "1", "Para realizar la siguiente acción se recomienda: \r- Ingresar Un Código del Receptor"},
            // The server's answer: a level the picker would have refused.
            {"N9", "R111", "4", "No puede Crear Receptor....Excede el maximo de niveles"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.message);
            boxes.clear();
            e.cCodigo->setText(c.code);
            e.xpadre->setText(c.padre);
            e.xnivel->setText(c.nivel);
            e.cmdAceptar->click();
            EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_TRUE(e.showing());
        }
    }, &drive);
    EXPECT_EQ(drive.openedNames(), QStringList{"TfrmModifiRece"}) << "no console-user editor";
    EXPECT_EQ(auditCount("Crear / Modificar Receptores:%"), before);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM datos_banca WHERE codigo_ban = 'N9'"), "0");

    // A sub-bank console must choose a parent first; option 12 is not shown there.
    signInConsole(*data, kSubBankCreates);
    withEditor(1, "", [&](TfrmModifiRece& e) {
        EXPECT_EQ(e.xnivel->text(), "X");
        EXPECT_FALSE(e.xmocoage->isVisibleTo(&e));
        e.cCodigo->setText("N8");
        boxes.clear();
        e.cmdAceptar->click();
        EXPECT_EQ(boxes.texts(), QStringList{"Debe Selecionar un Receptor Padre....."});
    });
}

TEST_F(ModifiRece, ACreationIsAuditedGetsItsFirstUserAndIsSelectedInTheTree) {
    signInConsole(*data, kHeadOffice);
    auto& admin = gvb::ui::single<TfrmReceptor>();
    FormDriver drive;
    QString vi;
    drive.when("TfrmReceptor", [&](TForm&) {
        drive.when("TfrmModifiRece", [&](TForm&) {
            TfrmModifiRece& e = editor();
            e.cCodigo->setText("N 9");
            e.cNombre->setText("NUEVO");
            e.xminnro->setText("1.50");
            e.cmdAceptar->click();
        });
        drive.onOpen = [&](TForm& f) {
            if (f.objectName() == u"frmUsuredit") vi = static_cast<TfrmUsuredit&>(f).vi->text();
        };
        admin.cmdAgregar->click();
        ASSERT_NE(admin.tv->currentItem(), nullptr);
        EXPECT_EQ(admin.tv->currentItem()->text(0), "N9 - NUEVO    *ACTIVO  /1  +");
    });
    admin.ShowModal();
    EXPECT_FALSE(drive.pending());
    EXPECT_EQ(vi, "N9");
    EXPECT_TRUE(drive.openedNames().contains("TfrmUsuredit"));
    EXPECT_EQ(boxes.texts(), QStringList{"Operacion Exitosa...."});
    EXPECT_EQ(auditCount("Crear / Modificar Receptores: N9   Nombre: NUEVO   Direccion:   "
                         "  Estado: A  Porcentaje de: 2  Premia y Nivel: 1  Padre: "),
              1);
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', codigo_pad, porcentaje_1_ban, porcentaje_2_ban, encargado_ban, max_deuda, "
                     "jugada_min) FROM datos_banca WHERE codigo_ban = 'N9'"),
              "|1|2|000000200000|99999999.00|1.50");
}

TEST_F(ModifiRece, AChangeLoadsTheReceiverItsAveragesAndGuardsDirectAgencies) {
    exec("UPDATE datos_banca SET encargado_ban = '100005300101', porcentaje_2_ban = '3', max_deuda = 5000, "
         "jugada_min = 0.5, ticket_min = 2 WHERE codigo_ban = 'R1'");
    exec("INSERT INTO porcentaje_receptor (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan, "
         "valor_tri) VALUES ('R1', 'TRIPLE A', 'A', 10, 12, 40, 600), ('R1', 'TERMINAL', 'A', 20, 14, 30, 500), "
         "('R1', 'CUATRO', 'D', 90, 90, 90, 1)");
    signInConsole(*data, kHeadOffice);
    data->formato = "###,###,##0.00";
    withEditor(2, "R1", [&](TfrmModifiRece& e) {
        EXPECT_FALSE(e.cCodigo->isEnabled());
        EXPECT_TRUE(e.cmdPorcentajes->isEnabled());
        EXPECT_EQ(e.cNombre->text(), "NORTE");
        EXPECT_EQ(e.maxdeuda->text(), "5000");
        EXPECT_EQ(e.xaviso->currentText(), "5");
        EXPECT_EQ(e.xnros->currentText(), "3");
        EXPECT_EQ(e.s, "3");
        EXPECT_EQ(e.premiaTexto->text(), "% Age + Premios Age + % Gan Rece.");
        EXPECT_EQ(e.lxtri->text(), "15.00");
        EXPECT_EQ(e.lxter->text(), "13.00");
        EXPECT_EQ(e.lxgan->text(), "35.00");
        EXPECT_EQ(e.lxcon->text(), "600.00");   // TRIPLE A is a lottery with sign
        EXPECT_EQ(e.lxsin->text(), "500.00");

        // R1 owns A1: "Tiene Ag. Directas" stays "SI".
        e.xhijo->setCurrentText("NO");
        EXPECT_EQ(boxes.last(),
                  "No puede Cambiarle Status al Receptor porque Tiene hijos. Elimine los hijos y proceda");
        EXPECT_EQ(e.xhijo->currentText(), "SI");

        // The premia picker: a stored '3' ticks mode '2'; "Cerrar" keeps '3'.
        FormDriver premia;
        premia.when("TfrmSelePremia", [&](TForm& f) {
            auto& p = static_cast<TfrmSelePremia&>(f);
            EXPECT_EQ(p.listado->checkedIndexes(), QList<int>{2});
            EXPECT_FALSE(p.cmdAceptar->isEnabled());
            p.cmdCerrar->click();
        });
        e.cmdPremia->click();
        EXPECT_EQ(e.s, "3");
        EXPECT_EQ(e.premiaTexto->text(), "% Age + Premios Age + % Gan Rece.");
        premia.when("TfrmSelePremia", [&](TForm& f) {
            auto& p = static_cast<TfrmSelePremia&>(f);
            p.listado->setChecked(0, true);
            EXPECT_EQ(p.listado->checkedIndexes(), QList<int>{0});
            p.cmdAceptar->click();
        });
        e.cmdPremia->click();
        EXPECT_EQ(e.s, "0");
        EXPECT_EQ(e.premiaTexto->text(), "% Age + Premios Age + % Gan Age.");

        // The sub-bank's values open with its mode, code, name and own-limit flag.
        FormDriver values;
        values.when("TfrmPorcentajes2", [&](TForm& f) {
            const auto c = controlTexts(f);
            EXPECT_EQ(c.value("lapre"), "0");
            EXPECT_EQ(c.value("Codigo"), "R1");
            EXPECT_EQ(c.value("Nombre"), "NORTE");
            EXPECT_EQ(c.value("xtopepa"), "SI");
        });
        e.cmdPorcentajes->click();
        EXPECT_FALSE(values.pending());
        e.cmdAceptar->click();
    });
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', porcentaje_2_ban, encargado_ban, max_deuda, jugada_min, ticket_min) "
                     "FROM datos_banca WHERE codigo_ban = 'R1'"),
              "0|100005300101|5000.00|0.50|2.00");
    // A receiver without agencies may drop the option.
    withEditor(2, "R12", [&](TfrmModifiRece& e) {
        boxes.clear();
        e.xhijo->setCurrentText("SI");
        e.xhijo->setCurrentText("NO");
        EXPECT_EQ(boxes.texts(), QStringList{});
        EXPECT_EQ(e.xhijo->currentText(), "NO");
    });
}

TEST_F(ModifiRece, TheParentPickerChecksTheTreeBeforeTheEditorTakesAParent) {
    exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad) VALUES ('R121', 'BAJO R12', 'R12')");
    std::string chain = "INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad) VALUES ('L1', 'NIVEL 1', '')";
    for (int i = 2; i <= 10; ++i)
        chain += ", ('L" + std::to_string(i) + "', 'NIVEL " + std::to_string(i) + "', 'L" + std::to_string(i - 1) + "')";
    exec(chain);
    struct Case {
        const char* name;
        ConsoleIdentity who;
        const char* sicrea;
        int maxRec;
        const char* traigo;     // the edited receiver
        const char* padre;      // the editor's parent before
        const char* chosen;
        const char* word;       // the confirmation's answer ("" when none is asked)
        const char* message;
        const char* xpadre;     // the editor's parent and level after
        const char* xnivel;
    } cases[] = {
        {"only grandchildren, its own node", kSubBankCreates, "2", 5, "", "", "R11", "", "No Puede crear Receptores Hijos", "", "X"},
        {"the receiver itself", kHeadOffice, "0", 5, "R111", "R11", "R111", "", "", "R11", "3"},
        {"a descendant", kHeadOffice, "0", 5, "R1", "", "R111", "", "No puede ser receptor de un sub-nivel suyo...", "", "1"},
        {"a level-3 parent with max_rec 3", kHeadOffice, "0", 3, "", "R1", "R111", "",
         "No puede Crear Receptor....Excede el maximo de niveles", "", "X"},
        {"a level-10 parent with max_rec 12", kHeadOffice, "0", 12, "", "", "L10", "SI", "", "L10", "11"},
        {"a sub-tree past the maximum", kHeadOffice, "0", 3, "R12", "R1", "R11", "",
         "4  Sobrepasa Los Niveles Maximos permitidos....", "R1", "2"},
        {"a new receiver below the console", kSubBankCreates, "1", 3, "", "", "R11", "si", "", "R11", "3"},
        {"an answer other than yes", kHeadOffice, "0", 5, "", "", "R2", "NO", "", "", "1"},
        {"NINGUNO with a parent asks", kHeadOffice, "0", 5, "R11", "R1", "NINGUNO", "SI", "", "", "1"},
        {"NINGUNO without a parent clears the level", kHeadOffice, "0", 5, "R2", "", "NINGUNO", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("UPDATE version SET max_rec = " + std::to_string(c.maxRec));
        signInConsole(*data, c.who);
        data->sicrea = QString::fromLatin1(c.sicrea);
        TfrmModifiRece& e = editor();
        e.xpadre->setText(c.padre);
        e.xnivel->setText(c.traigo[0] == 'R' && std::string(c.traigo) == "R111" ? "3"
                          : (std::string(c.padre).empty() ? (c.who.bank == std::string("0001") ? "1" : "X") : "2"));
        boxes.clear();
        FormDriver drive;
        QString asked;
        drive.when("TfrmListadorece", [&](TForm&) {
            TfrmListadorece& p = picker();
            QTreeWidgetItem* n = nodeOf(*p.tv, QString::fromLatin1(c.chosen));
            ASSERT_NE(n, nullptr);
            if (*c.word) answer(drive, QString::fromLatin1(c.word), &asked);
            p.tv->scrollToItem(n);
            const QPoint at = p.tv->visualItemRect(n).center();
            QTest::mouseClick(p.tv->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(p.tv->viewport(), Qt::LeftButton, {}, at);
            EXPECT_EQ(p.tv->currentItem(), n);
        });
        e.cCodigo->setText(c.traigo);
        e.Pmodificar->click();
        EXPECT_FALSE(drive.pending());
        EXPECT_EQ(drive.openedNames().contains("TfrmCambiopa"), *c.word != 0);
        EXPECT_EQ(boxes.texts(), *c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{});
        EXPECT_EQ(e.xpadre->text(), QString::fromLatin1(c.xpadre));
        EXPECT_EQ(e.xnivel->text(), QString::fromLatin1(c.xnivel));
        if (std::string(c.chosen) == "L10") {
            EXPECT_EQ(asked, "NINGUNO -> L10 - NIVEL 10   ");
        }
    }
}

TEST_F(ModifiRece, TheConfirmationTakesOnlyYesOrNo) {
    auto& c = gvb::ui::single<TfrmCambiopa>();
    struct Case {
        const char* typed;
        const char* mipa;
        const char* after;
        bool refused;
    } cases[] = {{"SI", "S", "SI", false}, {"si", "S", "si", false}, {"no", "N", "no", false},
                 {"Si", "N", "NO", true},  {"X", "N", "NO", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        boxes.clear();
        FormDriver drive;
        drive.when("TfrmCambiopa", [&](TForm&) {
            EXPECT_EQ(c.confirmacion->text(), "NO");
            EXPECT_EQ(c.padreActual->text(), "NINGUNO");
            c.confirmacion->setText(k.typed);
            c.cmdAgregar->click();
        });
        c.padreActual->clear();
        c.ShowModal();
        EXPECT_EQ(c.mipa->text(), k.mipa);
        EXPECT_EQ(c.confirmacion->text(), k.after);
        EXPECT_EQ(boxes.texts(), k.refused ? QStringList{"Debe Escribir SI o NO.."} : QStringList{});
    }
}

}  // namespace
