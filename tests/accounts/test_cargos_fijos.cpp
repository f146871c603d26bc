// The agencies' fixed charges: adding (every day ticked, the amount as a number, the server's
// refusal shown alone), deleting from the agency's list of charges, and the printed list on each
// console.
#include "accounts/AccountsForms.h"
#include "accounts/CargosFijos.h"
#include "core/Data.h"
#include "core/DayMask.h"
#include "platform/AmountBox.h"
#include "platform/Controls.h"
#include "platform/Report.h"
#include "tests/support/AccountsFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/GoldenFile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace gvb::test;

namespace {

class FixedCharges : public FormsOn<LoansDb, registerAccountsForms> {
protected:
    void seed() override {
        // An agency of the head office itself, and two charges R11 put on its agency.
        exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age, estado_age) VALUES "
             "('A01', '0001', 'Casa Matriz', 'A')");
        exec(
            "INSERT INTO desc_cargos_fijos (cod_agencia, descripcion, monto, mask, estado, fecha, banca) VALUES "
            "('A11', 'Renta', 100.00, 1, 'A', '2026-12-01', 'R11'), ('A11', 'Agua', 5.50, 64, 'D', '2026-12-02', 'R11')");
    }
    template <class F>
    void run(const std::function<void(F&)>& script) {
        FormDriver drive;
        F& f = gvb::ui::single<F>();
        drive.next([&](TForm&) { script(f); });
        f.ShowModal();
    }
    static QStringList items(const QComboBox& c) {
        QStringList out;
        for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
        return out;
    }
    // The codes of the items (their text before the first blank).
    static QStringList codes(const QComboBox& c) {
        QStringList out;
        for (const QString& i : items(c)) out << i.section(' ', 0, 0);
        return out;
    }
};

}  // namespace

TEST_F(FixedCharges, AddWithEveryDayTheAmountAsANumberAndTheServersRefusal) {
    console(kHeadOffice);
    run<TfrmAgrCargo>([&](TfrmAgrCargo& f) {
        EXPECT_EQ(gvb::days::maskOfTicks(*f.Listado), 127);
        // The head office reaches every agency of its tree, not only those hanging from it directly.
        EXPECT_EQ(codes(*f.cCodAgencia), (QStringList{"A01", "A1", "A11", "A111", "A1111", "A2", "A3"}));
        EXPECT_EQ(f.cCodAgencia->itemText(0), "A01  CASA MATRIZ");
        EXPECT_EQ(f.cCodAgencia->currentIndex(), -1);
        EXPECT_EQ(f.Monto->text(), "0");
        EXPECT_EQ(f.ccEstado->currentText(), "Activado");
        f.Monto->setText("10");
        f.cmdAgregar->click();
        EXPECT_EQ(boxes.last(), "Debe rellenar los campos (Agencia)");
        f.cCodAgencia->setCurrentIndex(0);
        f.Monto->clear();
        f.cmdAgregar->click();
        EXPECT_EQ(boxes.last(), "Ingrese Monto");   // as in every form with an amount
        // Zero is the form's own refusal, named; any other text the amount rule's.
        const QString notANumber = " no es un número válido (decimales con punto, miles con coma)";
        for (const auto& [typed, refusal] : std::vector<std::pair<QString, QString>>{
                 {"0", "El Monto del Cargo debe ser mayor a Cero (Monto)"},
                 {"1);drop table desc_cargos_fijos", "Monto: \"1);drop table desc_c\"" + notANumber},
                 {"1e3", "Monto: \"1e3\"" + notANumber},
                 {"1.005", "Monto admite 2 decimales: \"1.005\""}}) {
            f.Monto->setText(typed);
            f.cmdAgregar->click();
            EXPECT_EQ(boxes.last(), refusal) << typed.toStdString();
        }
        EXPECT_TRUE(data->Query->SQL.Text().contains("agencias_banca"));
        // A letter typed is not taken.
        f.Monto->clear();
        QTest::keyClicks(f.Monto, "1y");
        EXPECT_EQ(f.Monto->text(), "1");
        f.Monto->setText("1,250.50");
        f.Concepto->setText("Renta");
        boxes.clear();
        f.cmdAgregar->click();
        EXPECT_EQ(data->Query->SQL.Text().trimmed(), "CALL AgrCarAge('A01','Renta',1250.5,127,'Activado')");
        EXPECT_EQ(boxes.texts(), QStringList{"Cargo Fue Agregado Exitosamente"});
        EXPECT_EQ(f.Monto->text(), "0");
        EXPECT_EQ(f.Concepto->text(), "");
        EXPECT_EQ(f.cCodAgencia->currentText(), "A01  CASA MATRIZ");
        // The next charge with only an amount: the empty concept is named, nothing is sent.
        f.Monto->setText("7");
        boxes.clear();
        f.cmdAgregar->click();
        EXPECT_EQ(boxes.texts(), QStringList{"Debe rellenar los campos (Concepto)"});
        // Refused by the server (no day): its text alone, nothing recorded by the form.
        f.Listado->setAllChecked(false);
        f.ccEstado->setCurrentIndex(1);
        f.Concepto->setText("Agua");
        boxes.clear();
        f.cmdAgregar->click();
        EXPECT_EQ(boxes.texts(), QStringList{"Debe seleccionar al menos un dia de cobro"});
        EXPECT_EQ(f.Monto->text(), "7");
    });
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(descripcion, ':', monto, ':', mask, ':', estado)) FROM desc_cargos_fijos "
                     "WHERE cod_agencia = 'A01'"),
              "Renta:1250.50:127:A");
    EXPECT_EQ(auditCount("Agrego Cargo a: A01  CASA MATRIZ - Renta - 1,250.50 - 127 - Activado"), 1);
    EXPECT_EQ(auditCount("Agrego Cargo%"), 1);
}

TEST_F(FixedCharges, DeleteFromTheAgencysList) {
    // The head office's charge on the same agency is not R11's to delete: it is not listed.
    exec(
        "INSERT INTO desc_cargos_fijos (cod_agencia, descripcion, monto, mask, estado, fecha, banca) VALUES "
        "('A11', 'Luz', 20.00, 2, 'A', '2026-12-03', '0001')");
    exec("UPDATE desc_cargos_fijos SET monto = 1250000.50 WHERE descripcion = 'Agua'");   // thousands grouped
    console(kSubBank);
    const std::string renta = scalar("SELECT id FROM desc_cargos_fijos WHERE descripcion = 'Renta'");
    const std::string agua = scalar("SELECT id FROM desc_cargos_fijos WHERE descripcion = 'Agua'");
    run<TfrmEliCargo>([&](TfrmEliCargo& f) {
        EXPECT_EQ(items(*f.cCodAgencia), (QStringList{"A11", "A111", "A1111"}));   // its whole tree
        EXPECT_EQ(f.Concepto->count(), 0);
        f.cmdAgregar->click();
        EXPECT_EQ(boxes.last(), "Debe rellenar los campos");
        f.cCodAgencia->setCurrentIndex(0);
        Q_EMIT f.cCodAgencia->activated(0);
        EXPECT_EQ(items(*f.Concepto), (QStringList{"RENTA(BS. 100.00)", "AGUA(BS. 1,250,000.50)"}));
        EXPECT_EQ(f.idsCargos->toPlainText(), QString::fromStdString(renta + "\n" + agua));
        EXPECT_EQ(f.Concepto->currentText(), "RENTA(BS. 100.00)");
        // A typed charge that is none of the listed ones.
        f.Concepto->setEditText("LUZ(BS. 1.00)");
        f.cmdAgregar->click();
        EXPECT_EQ(boxes.last(), "Debe rellenar los campos");
        f.Concepto->setCurrentIndex(1);
        f.cmdAgregar->click();
        EXPECT_EQ(boxes.last(), "Cargo Fue Eliminado Exitosamente");
        EXPECT_EQ(items(*f.Concepto), QStringList{"RENTA(BS. 100.00)"});
        EXPECT_EQ(f.idsCargos->toPlainText(), QString::fromStdString(renta));
        EXPECT_EQ(f.Concepto->currentText(), "");
        // Gone meanwhile: the server's text, and the entry stays.
        exec("DELETE FROM desc_cargos_fijos WHERE id = " + renta);
        f.Concepto->setCurrentIndex(0);
        f.cmdAgregar->click();
        EXPECT_EQ(boxes.last(), "El cargo no existe");
        EXPECT_EQ(f.Concepto->count(), 1);
    });
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(descripcion) FROM desc_cargos_fijos WHERE cod_agencia = 'A11'"), "Luz");
}

TEST_F(FixedCharges, ReportOnEachConsole) {
    gvb::report::PrintRecorder printed;
    console(kHeadOffice);
    run<TfrmRPTCargos>([&](TfrmRPTCargos& f) {
        EXPECT_EQ(items(*f.cCodAgencia), (QStringList{"TODAS", "A01", "A1", "A11", "A111", "A1111", "A2", "A3"}));
        // "TODAS" stands chosen: the first "Reportes" lists every charge.
        EXPECT_EQ(f.cCodAgencia->currentText(), "TODAS");
        f.cmdReporte->click();
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    });
    ASSERT_EQ(printed.jobs.size(), 1u);
    GoldenFile golden("accounts", "cargos_fijos_print");
    golden.document(printed.last().document);
    // A sub-bank console: the agencies of its tree, and "TODAS" is their charges only (a deactivated
    // one says so; the total keeps its cents).
    console(kSubBank);
    run<TfrmRPTCargos>([&](TfrmRPTCargos& f) {
        EXPECT_EQ(items(*f.cCodAgencia), (QStringList{"TODAS", "A11", "A111", "A1111"}));
        f.cmdReporte->click();
    });
    ASSERT_EQ(printed.jobs.size(), 2u);
    golden.document(printed.last().document);
    EXPECT_TRUE(golden.matches());
}
