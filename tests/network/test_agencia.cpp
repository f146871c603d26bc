// The agency editor against the live database: a creation with every place stored and its follow-on
// forms, the modify round trip of config and age_data, the ten checks in order, options that do not
// leak from one showing into the next creation, refusals by the server, and the address cascade.
#include "network/agencia.h"
#include "network/UserAge.h"
#include "platform/AmountBox.h"
#include "platform/Controls.h"
#include "tests/network/AgencyFormsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <string>
#include <vector>

using namespace gvb::test;

namespace {

// Agency editor fixture. withEditor shows the form and runs a script in it; fill sets a complete
// valid creation; row and document read the stored agency back.
class Agencia : public AgencyForms {
protected:
    TfrmAgencia& editor() { return form<TfrmAgencia>(); }
    // Shows the editor in the mode (and for modify the list's fields of that agency) and runs the
    // script inside it.
    void withEditor(FormDriver& drive, int mision, const std::function<void(TfrmAgencia&)>& script,
                    const QString& code = {}, const QString& owner = {}, const QString& zone = {}) {
        // The caller's FormDriver is passed in so that one test can show the editor several times
        // and still check every form opened through drive.openedNames().
        drive.when("TfrmAgencia", [&](TForm&) { script(editor()); });
        TfrmAgencia& e = editor();
        // The tests pass 1 to create and 2 to modify; for 2, code, owner and zone are the list's
        // values of that agency.
        e.MISION = mision;
        e.codiage = code;
        e.bancage = owner;
        e.mizona = zone;
        // xcobra is emptied before each show, so a value from an earlier show is not carried into
        // this one.
        e.xcobra = QString();
        e.ShowModal();
    }
    // The first item whose text starts with the prefix wins; the dash in prefixes such as "1-"
    // keeps it from matching "11-...".
    static void choose(QComboBox* c, const QString& prefix) {
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).startsWith(prefix)) return c->setCurrentIndex(i);
        ADD_FAILURE() << "no item " << prefix.toStdString() << " in " << c->objectName().toStdString();
    }
    // A complete new agency as a user would fill it: owner R1, collector C1, state 1 > 11 > 111, city 101.
    static void fill(TfrmAgencia& e, const QString& code = QStringLiteral("N1")) {
        // Codes are typed with their names after them; the stored row later shows only "R1" and
        // "C1", so the form keeps the leading code.
        e.elrece->setText(QStringLiteral("R1 RECEPTOR UNO"));
        e.cCodigo->setText(code);
        e.cNombre->setText(QStringLiteral("LA NUEVA"));
        e.cDireccion->setText(QStringLiteral("Calle 1"));
        e.cTelefono->setText(QStringLiteral("0212-555"));
        e.tCobrador->setText(QStringLiteral("C1 PEDRO"));
        e.elgrupo->setText(QStringLiteral("/01/"));
        e.xcedula->setText(QStringLiteral("V-123"));
        // Each level is chosen and then its Select handler is called directly. That handler fills
        // the next level (TheAddressCascade shows xmuni empty until xestaSelect), so the order
        // state, municipality, parish, city matters.
        choose(e.xesta, QStringLiteral("1-"));
        e.xestaSelect();
        choose(e.xmuni, QStringLiteral("11-"));
        e.xmuniSelect();
        choose(e.xparro, QStringLiteral("111-"));
        e.xparroSelect();
        choose(e.xciudad, QStringLiteral("101-"));
        e.xciudadSelect();
    }
    std::string row(const std::string& code) {
        // The stored columns are joined with '|' and newlines in mensaje become '/', so one string
        // holds the row. Under MySQL, CONCAT_WS skips a NULL column instead of leaving an empty
        // slot.
        auto r = rows("SELECT CONCAT_WS('|', codigo_ban, nombre_age, direccion_age, telefono_age, estado_age, grupo, zona, "
                      "cobrador_age, eliminar_age, num_permuta, REPLACE(mensaje, '\\n', '/'), max_deuda, max_ven_dia, "
                      "dia_con, config) FROM agencias_banca WHERE codigo_age = " + q(code));
        return r.empty() ? "" : r[0][0];
    }
    std::string document(const std::string& code) {
        // Returns age_data as raw text, so comparisons check its exact spacing and quoting.
        return scalar("SELECT age_data FROM agencias_banca WHERE codigo_age = " + q(code));
    }
};

// The exact age_data a creation writes from fill. It is compared byte for byte, so the unquoted
// municipality and parish, the double space after municipio and the other defaults all matter.
const char* kNewDocument =
    R"({"estado" : "1", "municipio" : 11,  "parroquia" : 111, "ciudad" : "101", "cedula" : "V-123", )"
    R"("fecha_entrada" : "14/12/2026", "fecha_salida" : "", "anulados" : "30", "otros" : "0", "por_polla" : "", )"
    R"("pidecliente" : "0" })";

TEST_F(Agencia, CreateStoresEveryPlaceThenOpensTheUsersAndTheCommissions) {
    FormDriver drive;
    QStringList shownDefaults;
    withEditor(drive, 1, [&](TfrmAgencia& e) {
        // The first-showing values of a creation.
        shownDefaults << e.maxdeuda->text() << e.mvd->text() << e.xdiacon->text() << e.cPermuta->text()
                      << e.xeli->currentText() << e.combozona->currentText() << e.fecha_retira->Text()
                      << e.fecha_crea->Text() << QString::number(e.btnpremios->isVisible());
        // The code is typed with blanks; row("N1") finding the agency shows they are removed
        // before storing.
        fill(e, QStringLiteral(" N 1"));   // pasted with blanks
        e.cmdAgregar->click();
    });
    EXPECT_EQ(shownDefaults,
              (QStringList{"999,999.00", "99,999,999.00", "999", "6", "SI", "Z1 ZONA CENTRO", "", "14/12/2026", "0"}));
    EXPECT_EQ(boxes.texts(), QStringList{});
    // The shown defaults arrive stored: "999,999.00" as 999999.00, "SI" as S, zone Z1 from the
    // zone box, permutation 6 and status A for a new agency.
    EXPECT_EQ(row("N1"), "R1|LA NUEVA|Calle 1|0212-555|A|/01/|Z1|C1|S|6| NO HAY RECLAMOS DESPUES/       DEL SORTEO/"
                         "   CADUCA A LOS 5 DIAS/       S U E R T E|999999.00|99999999.00|999|0110");
    EXPECT_EQ(document("N1"), kNewDocument);
    EXPECT_EQ(auditCount("Creo Agencia -> Recep: R1 RECEPTOR UNO , Age: N1 , LA NUEVA , Activado , Elimina: SI , "
                         "Nro. Permuta: 6 , Grupo: /01/ , Codigo 2:  , Cobrador: C1 PEDRO , Tope Padrte: 0110"),
              1);
    // The users form in mode 3 for the new agency, then its commissions.
    EXPECT_EQ(drive.openedNames(), (QStringList{"TfrmAgencia", "TfrmUserAge", "TfrmPorcentajes"}));
    // openings[1] holds the users form's controls as they were when it opened, with the new
    // agency's code and name.
    ASSERT_EQ(drive.openings.size(), 3u);
    EXPECT_EQ(drive.openings[1].controls.value("agenciaNombre"), "N1 LA NUEVA");
    EXPECT_EQ(drive.openings[1].controls.value("bandera"), "X");
    EXPECT_EQ(form<TfrmUserAge>().MISION, 3);
}

TEST_F(Agencia, ModifyRoundTripOfConfigAndDocument) {
    FormDriver drive;
    // Change A1 (owner R1, zone Z1, collector C1): options on, an identity with a quote and a backslash.
    withEditor(drive, 2, [&](TfrmAgencia& e) {
        EXPECT_EQ(e.elrece->text().left(3), "R1 ");
        EXPECT_FALSE(e.cCodigo->isEnabled());
        EXPECT_FALSE(e.cmdReceptor->isEnabled());   // not a super user
        EXPECT_EQ(e.tCobrador->text(), "C1 PEDRO");
        EXPECT_EQ(e.elgrupo->text(), "/01/07/");
        // A1 in the fixture has no age_data yet, so the creation date comes up blank.
        EXPECT_TRUE(e.fecha_crea->isBlank());   // no document yet
        fill(e, QStringLiteral("A1"));
        e.elrece->setText(QStringLiteral("R1 RECEPTOR UNO"));
        // A double quote and a backslash test the JSON escaping: the document must hold V\"12\\3.
        e.xcedula->setText(QStringLiteral(R"(V"12\3)"));
        e.fecha_crea->setDate(QDate(2026, 12, 1));
        e.fecha_retira->setDate(QDate(2027, 1, 31));
        e.xtopepa->setCurrentIndex(1);
        e.xwasap->setChecked(false);
        e.xtiempo->setCurrentIndex(5);
        e.xotros->setChecked(true);
        e.xpor_polla->setText(QStringLiteral("15"));
        e.xanulados->setText(QStringLiteral("7"));
        e.cPermuta->setText(QStringLiteral("5"));   // the fixture's 0 is outside 3 to 6
        // xeli index 1 is stored as N and ccEstado index 2 as S, per the row checked below.
        e.xeli->setCurrentIndex(1);
        e.ccEstado->setCurrentIndex(2);
        e.cmdAgregar->click();
    }, "A1", "R1", "Z1");
    EXPECT_EQ(boxes.texts(), QStringList{});
    // The config traces as xtopepa index 1 -> 1, xwasap off -> 0, xprimelogo off -> 0, xtiempo "5"
    // -> 5, giving "1005"; the shown values on the second opening confirm each flag.
    EXPECT_EQ(row("A1"), "R1|LA NUEVA|Calle 1|0212-555|S|/01/|Z1|C1|N|5||0.00|0.00|0|1005");   // the fixture's zeros kept
    EXPECT_EQ(document("A1"),
              R"({"estado" : "1", "municipio" : 11,  "parroquia" : 111, "ciudad" : "101", "cedula" : "V\"12\\3", )"
              R"("fecha_entrada" : "01/12/2026", "fecha_salida" : "31/01/2027", "anulados" : "7", "otros" : "1", )"
              R"("por_polla" : "15", "pidecliente" : "0" })");
    // The % stands for the middle fields of the audit line, so only its start and its config tail
    // are pinned.
    EXPECT_EQ(auditCount("Modifico Agencia -> Recep: R1 RECEPTOR UNO , Age: A1 , % , Tope Padrte: 1005"), 1);

    // Shown again: the same controls, the four address levels positioned by id.
    QStringList shown;
    withEditor(drive, 2, [&](TfrmAgencia& e) {
        shown << e.xcedula->text() << e.fecha_crea->Text() << e.fecha_retira->Text() << e.xtopepa->currentText()
              << QString::number(e.xwasap->isChecked()) << QString::number(e.xprimelogo->isChecked())
              << e.xtiempo->currentText() << QString::number(e.xotros->isChecked()) << e.xpor_polla->text()
              << e.xanulados->text() << e.xeli->currentText() << e.ccEstado->currentText() << e.xesta->currentText()
              << e.xmuni->currentText() << e.xparro->currentText() << e.xciudad->currentText();
        e.cmdAgregar->click();   // saved unchanged
    }, "A1", "R1", "Z1");
    // The stored S reads back as "Suspendidas", and each address combo is set from the ids in the
    // document.
    EXPECT_EQ(shown, (QStringList{R"(V"12\3)", "01/12/2026", "31/01/2027", "SI", "0", "0", "5", "1", "15", "7", "NO",
                                  "Suspendidas", "1-Costa Azul", "11-Puerto Claro", "111-Muelle Viejo", "101-Bahia Clara"}));
    EXPECT_EQ(document("A1").find(R"("cedula" : "V\"12\\3")") != std::string::npos, true);
}

// showConfig is driven without showing the form.
TEST_F(Agencia, StoredConfigReadsBackByPosition) {
    TfrmAgencia& e = editor();
    // The time is preset to 7 so that a showConfig that left it alone can be told apart from one
    // that reset it.
    e.xtiempo->setCurrentIndex(7);
    // Position by position: '1' sets xtopepa to SI, '0' clears xwasap, '1' sets xprimelogo.
    e.showConfig(QStringLiteral("101"));   // three characters: the time stays
    EXPECT_EQ(e.xtopepa->currentText(), "SI");
    EXPECT_FALSE(e.xwasap->isChecked());
    EXPECT_TRUE(e.xprimelogo->isChecked());
    EXPECT_EQ(e.xtiempo->currentText(), "7");
    // An empty config clears all three flags and, being under four characters, also keeps the
    // time.
    e.showConfig(QString());
    EXPECT_EQ(e.xtopepa->currentText(), "NO");
    EXPECT_FALSE(e.xwasap->isChecked());
    EXPECT_FALSE(e.xprimelogo->isChecked());
    EXPECT_EQ(e.xtiempo->currentText(), "7");
    // A '2' in the first position also reads as SI, and configText writes it back as '1'; the
    // fourth character sets the time, giving "1113".
    e.showConfig(QStringLiteral("2113"));
    EXPECT_EQ(e.xtopepa->currentText(), "SI");
    EXPECT_EQ(e.configText(), "1113");
}

TEST_F(Agencia, TheTenChecksInOrderLeaveTheFieldsAsTheyWere) {
    // Clearing field k and every later one shows the message of field k.
    const std::vector<std::pair<std::function<void(TfrmAgencia&)>, QString>> checks{
        {[](TfrmAgencia& e) { e.elrece->clear(); }, "Por favor indique el Receptor de la Agencia"},
        {[](TfrmAgencia& e) { e.cCodigo->clear(); },
         QString::fromUtf8("Para realizar la siguiente acción se recomienda: \r- Ingresar Un Código de Agencia")},
        {[](TfrmAgencia& e) { e.ccEstado->setCurrentIndex(-1); }, "Por favor indique el estado de la Agencia"},
        {[](TfrmAgencia& e) { e.tCobrador->clear(); }, "Por favor indique el Cobrador de la Agencia"},
        {[](TfrmAgencia& e) { e.cDireccion->setText(QString()); }, "Por favor indique la Direccion de la Agencia"},
        {[](TfrmAgencia& e) { e.xesta->setCurrentIndex(-1); }, "Por favor indique el Estado del Pais"},
        {[](TfrmAgencia& e) { e.xmuni->setCurrentIndex(-1); }, "Por favor indique el Municipio del Estado"},
        {[](TfrmAgencia& e) { e.xparro->setCurrentIndex(-1); }, "Por favor indique el Parroquia del Municipio"},
        {[](TfrmAgencia& e) { e.xciudad->setCurrentIndex(-1); }, "Por favor indique el Ciudad del Pais"},
        {[](TfrmAgencia& e) { e.fecha_crea->setFormat(QStringLiteral(" ")); },
         "Por favor indique la fecha de Creacion de la Agencia"},
    };
    FormDriver drive;
    withEditor(drive, 1, [&](TfrmAgencia& e) {
        // For each k, fields k to the end are all emptied; seeing only message k shows the checks
        // run in this order and stop at the first failure.
        for (size_t k = 0; k < checks.size(); ++k) {
            SCOPED_TRACE(k);
            fill(e);
            // fill does not set ccEstado or the date format, and earlier rounds emptied them, so
            // both are restored before each round.
            e.ccEstado->setCurrentIndex(0);
            e.fecha_crea->setFormat(QString());
            for (size_t j = k; j < checks.size(); ++j) checks[j].first(e);
            const auto before = controlTexts(e);
            boxes.clear();
            e.cmdAgregar->click();
            EXPECT_EQ(boxes.texts(), QStringList{checks[k].second});
            // A refused save must leave every control as it was, code and amounts included.
            EXPECT_EQ(controlTexts(e), before);
        }
    });
    // None of the refused rounds stored N1 or opened a follow-on form.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM agencias_banca WHERE codigo_age = 'N1'"), "0");
    EXPECT_EQ(drive.openedNames(), QStringList{"TfrmAgencia"});
}

TEST_F(Agencia, ThePermutationMaximumGoesFromThreeToSix) {
    // A1 gets an address and a full document so that every other check passes on modify and only
    // the permutation can refuse the save.
    exec("UPDATE agencias_banca SET direccion_age = 'Calle 9', num_permuta = 5, age_data = '{\"estado\" : \"1\", "
         "\"municipio\" : 11,  \"parroquia\" : 111, \"ciudad\" : \"101\", \"cedula\" : \"V-1\", "
         "\"fecha_entrada\" : \"01/01/2026\", \"fecha_salida\" : \"\", \"anulados\" : \"30\", \"otros\" : \"0\", "
         "\"por_polla\" : \"\", \"pidecliente\" : \"0\" }' WHERE codigo_age = 'A1'");
    const std::string permuta = "SELECT num_permuta FROM agencias_banca WHERE codigo_age = 'A1'";
    FormDriver drive;
    // Both bounds are tried, each in its own showing, so that each accepted value is also read
    // back from the database.
    for (const char* stored : {"3", "6"}) {
        SCOPED_TRACE(stored);
        const std::string before = scalar(permuta);
        withEditor(drive, 2, [&](TfrmAgencia& e) {
            // 2 and 7 sit just outside the 3-6 range; the empty text and a letter are refused with
            // the same message.
            for (const char* refused : {"2", "7", "", "x"}) {
                e.cPermuta->setText(QString::fromLatin1(refused));
                boxes.clear();
                e.cmdAgregar->click();
                EXPECT_EQ(boxes.texts(), QStringList{"Nro. Maximo para la permuta debe estar entre 3 y 6"}) << refused;
            }
            // The four refusals left the stored value as it was before this showing.
            EXPECT_EQ(scalar(permuta), before);
            boxes.clear();
            e.cPermuta->setText(QString::fromLatin1(stored));
            e.cmdAgregar->click();
            EXPECT_EQ(boxes.texts(), QStringList{});
        }, "A1", "R1", "Z1");
        EXPECT_EQ(scalar(permuta), stored);
    }
}

TEST_F(Agencia, OptionsOfTheAgencyShownLastDoNotLeakIntoACreation) {
    // A1 is given options and an address that all differ from a creation's defaults, so any leak
    // into the next creation would show.
    exec("UPDATE agencias_banca SET config = '1105', age_data = '{\"estado\" : \"2\", \"municipio\" : 21,  "
         "\"parroquia\" : 211, \"ciudad\" : \"201\", \"cedula\" : \"J-9\", \"fecha_entrada\" : \"01/01/2026\", "
         "\"fecha_salida\" : \"\", \"anulados\" : \"12\", \"otros\" : \"1\", \"por_polla\" : \"20\", "
         "\"pidecliente\" : \"1\" }' WHERE codigo_age = 'A1'");
    FormDriver drive;
    withEditor(drive, 2, [&](TfrmAgencia& e) {
        EXPECT_EQ(e.xtopepa->currentText(), "SI");
        EXPECT_EQ(e.xtiempo->currentText(), "5");
        EXPECT_TRUE(e.xotros->isChecked());
        EXPECT_TRUE(e.xcliente->isChecked());
        EXPECT_EQ(e.xmuni->currentText(), "21-San Lorenzo");
        // lxter shows text for A1, and the creation that follows must show it empty.
        EXPECT_FALSE(e.lxter->text().isEmpty());
    }, "A1", "R1", "Z1");
    QStringList shown;
    withEditor(drive, 1, [&](TfrmAgencia& e) {
        shown << e.xanulados->text() << e.xtiempo->currentText() << e.xtopepa->currentText()
              << QString::number(e.xotros->isChecked()) << e.xpor_polla->text() << QString::number(e.xcliente->isChecked())
              << e.lxter->text() << e.xcedula->text() << e.xmuni->currentText();
        fill(e);
        e.cmdAgregar->click();
    });
    // The creation starts from its defaults: anulados 30, time 0, xtopepa NO, empty texts and an
    // empty municipality.
    EXPECT_EQ(shown, (QStringList{"30", "0", "NO", "0", "", "0", "", "", ""}));
    // The last four characters are the config, the same "0110" as the first creation.
    EXPECT_EQ(row("N1").substr(row("N1").size() - 4), "0110");
    EXPECT_EQ(document("N1"), kNewDocument);
}

TEST_F(Agencia, ARefusedCreateIsShownAuditsNothingAndOpensNothingMore) {
    struct Case {
        const char* what;
        std::function<void(TfrmAgencia&)> setUp;
        QString message;
    };
    const std::vector<Case> cases{
        {"code taken after the field was left",
         [this](TfrmAgencia& e) {
             // Once the row exists, only the check made on save can catch the clash.
             e.cCodigoExit();   // still free: nothing said
             EXPECT_EQ(boxes.texts(), QStringList{});
             exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age) VALUES ('N1', 'R2', 'OTRA')");
         },
         "Codigo de agencia Ya Existe..."},
        {"owner that may not own agencies",
         [](TfrmAgencia& e) { e.elrece->setText(QStringLiteral("R12 RECEPTOR DOCE")); },
         "El receptor R12 no puede tener agencias directas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // N1 is deleted before each case, so the row inserted by the first case cannot refuse the
        // second case for the wrong reason.
        exec("DELETE FROM agencias_banca WHERE codigo_age = 'N1'");
        FormDriver drive;
        bool stillOpen = false;
        withEditor(drive, 1, [&](TfrmAgencia& e) {
            fill(e);
            c.setUp(e);
            boxes.clear();
            e.cmdAgregar->click();
            // Read inside the script, while the modal form is still up, to show that a refusal
            // keeps the editor open.
            stillOpen = e.isVisible();
        });
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(boxes.last(), c.message);
        EXPECT_EQ(auditCount("Creo Agencia%"), 0);
        EXPECT_EQ(drive.openedNames(), QStringList{"TfrmAgencia"});
    }
    // Leaving the field on a code that exists says so at once.
    FormDriver drive;
    withEditor(drive, 1, [&](TfrmAgencia& e) {
        // The lower-case "a1" still matches the existing A1.
        e.cCodigo->setText(QStringLiteral("a1"));
        boxes.clear();
        e.cCodigoExit();
        EXPECT_EQ(boxes.texts(), QStringList{"Codigo de agencia Ya Existe..."});
    });
}

TEST_F(Agencia, AtASubBankConsoleTheOwnersAreItsSubTree) {
    console(kSubBank);
    FormDriver drive;
    QStringList owners;
    withEditor(drive, 1, [&](TfrmAgencia& e) {
        // codeAt gives the code of each owner offered in the bancas list; the result is sorted
        // below because the list order is not under test.
        for (int i = 0; i < e.bancas->count(); ++i) owners << e.bancas->codeAt(i);
    });
    owners.sort();
    EXPECT_EQ(owners, (QStringList{"R11", "R111", "R1111"}));
    // A2 belongs to R2, outside: its owner shows empty and the save stops there.
    withEditor(drive, 2, [&](TfrmAgencia& e) {
        EXPECT_EQ(e.elrece->text(), "");
        boxes.clear();
        e.cmdAgregar->click();
        EXPECT_EQ(boxes.texts(), QStringList{"Por favor indique el Receptor de la Agencia"});
    }, "A2", "R2", "Z2");
    EXPECT_EQ(scalar("SELECT codigo_ban FROM agencias_banca WHERE codigo_age = 'A2'"), "R2");
}

TEST_F(Agencia, TheAddressCascade) {
    FormDriver drive;
    withEditor(drive, 1, [&](TfrmAgencia& e) {
        // Three states are loaded up front; municipalities stay empty until a state is selected.
        EXPECT_EQ(e.xesta->count(), 3);
        EXPECT_EQ(e.xmuni->count(), 0);
        choose(e.xesta, QStringLiteral("2-"));
        e.xestaSelect();
        EXPECT_EQ(e.id_edo, "2");
        EXPECT_EQ(e.xmuni->count(), 2);
        // Selecting a state fills the cities at once, while parishes wait for a municipality.
        EXPECT_EQ(e.xciudad->itemText(0), "201-Villa Lorenzo");
        EXPECT_EQ(e.xparro->count(), 0);
        choose(e.xmuni, QStringLiteral("21-"));
        e.xmuniSelect();
        EXPECT_EQ(e.id_muni, "21");
        EXPECT_EQ(e.xparro->count(), 2);
        // Another state empties the lower levels and their ids.
        choose(e.xparro, QStringLiteral("212-"));
        e.xparroSelect();
        choose(e.xesta, QStringLiteral("3-"));
        e.xestaSelect();
        EXPECT_EQ(e.xparro->count(), 0);
        EXPECT_EQ(e.id_parro, "");
        EXPECT_EQ(e.xmuni->itemText(0), "31-Piedra Fina");
    });
    // GetItemID keeps the text before the first dash, so "12-Las-Palmas" gives "12" and the later
    // dashes belong to the name.
    EXPECT_EQ(TfrmAgencia::GetItemID(QStringLiteral("12-Las-Palmas")), "12");
}

}  // namespace
