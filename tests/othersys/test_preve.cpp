// The import of an other system's day: the layout of the chosen system, the preview of a file, the
// confirmation, the lines sent and the closing, on a console signed in for real; a refused line and
// a lost connection stop before the closing and keep the preview; a declined confirmation drops it.
#include "core/Diro.h"
#include "othersys/OtherSystemsForms.h"
#include "othersys/Preve.h"
#include "platform/Controls.h"
#include "platform/base/XlsxReader.h"
#include "tests/support/FormDriver.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/SistemasFixture.h"
#include "tests/support/WorkbookXml.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

namespace gvb::test {
namespace {

const char* const kLayout =
    R"({"filtros":["Total"],"xcol":"1","NrocolBrutas":"2","MontosCero":"false","Pos_cod_2":"1"})";

// Two heading lines, seven lines the layout keeps, an empty line, a zero line and the total line.
const char* const kDay =
    "Reporte del dia,,\n"
    "Codigo,Ventas,Premios\n"
    "X-A1,1000,300\n"
    "X-A11,500,100\n"
    ",,\n"
    "X-A111,200,50\n"
    "X-A1111,100,0\n"
    "X-R111,800,200\n"
    "X-A2,\"400,5\",500\n"
    "X-ZZ,70,1\n"
    "X-Z0,0,5\n"
    "Total General,3070.5,1151\n";

class Preve : public WithWorkbooks<FormsOn<SistemasDb, registerOtherSystemsForms>> {
protected:
    void seed() override {
        // The day starts with nothing imported: the file decides.
        exec("DELETE FROM historico_sistemas_age");
        exec("DELETE FROM historico_sistemas_rec");
        exec("DELETE FROM sistemas_sin_codigo");
        auditFrom = scalar("SELECT IFNULL(MAX(id), 0) FROM auditoria");
        file = write("dia.csv", kDay);
        exec("UPDATE cargos_concepto SET linea_ini = 3, c2 = 1, c3 = 2, ruta_def = " + q(file.toStdString()) +
             ", cargo_data = " + q(kLayout) + " WHERE id = 16");
        exec("INSERT INTO cargos_concepto (id, nombre, cod_banca, es_sist, disponible, niveles, cargo_data) VALUES "
             "(30, 'SIN FORMATO', '0001', 1, 0, 0, NULL)");
    }
    static QString write(const QString& name, const QByteArray& bytes) {
        const QString path = QDir::current().filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    TfrmPreve& form() { return ui::single<TfrmPreve>(); }
    void choose(TfrmPreve& f, const QString& name) {
        const int i = f.systems.ajustes->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        f.systems.ajustes->setCurrentIndex(i);
    }
    // Shows the form on the fixture's day with system 16 chosen, and runs `script`.
    void withForm(const std::function<void(TfrmPreve&)>& script) {
        FormDriver drive;
        drive.when("TfrmPreve", [&](TForm&) {
            TfrmPreve& f = form();
            f.fecha->setDate(QDate::fromString(kSistemasDia, Qt::ISODate));
            choose(f, "SISTEMA X");
            script(f);
        });
        form().ShowModal();
    }
    static QStringList column(ui::Grid& g, const QString& name) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r) out << g.text(name, r);
        return out;
    }
    // The confirmation answers `word` ("" presses "Cerrar"); its labels are kept.
    void answer(FormDriver& drive, const QString& word) {
        drive.when("TfrmPreve1", [this, word](TForm&) {
            auto& c = ui::single<TfrmPreve1>();
            asked = {c.xproce->text(), c.xquien->text(), c.xsistema->text(), c.xfilas->text()};
            if (word.isEmpty()) return c.cmdCerrar->click();
            c.Edit1->setText(word);
            c.cmdAceptar->click();
        });
    }
    Rows sentLines() {
        return rows("SELECT operacion FROM auditoria WHERE operacion LIKE 'his_sistemas_pro %' AND id > " + auditFrom +
                    " ORDER BY id");
    }
    Rows dayRows() {
        return rows("SELECT 'A', cod_agencia, cod_2, ventas, premios, utilidad_total FROM historico_sistemas_age WHERE "
                    "id_sistema = 16 UNION ALL SELECT 'R', cod_agencia, cod_2, ventas, premios, utilidad_total FROM "
                    "historico_sistemas_rec WHERE id_sistema = 16 UNION ALL SELECT 'S', '', cod_2, valores, '', '' "
                    "FROM sistemas_sin_codigo ORDER BY 1, 2, 3");
    }
    Rows postings() {
        return rows("SELECT 'A', cod_agencia, fecha, monto FROM cargos_varios WHERE tipo_car = 16 UNION ALL SELECT 'R', "
                    "cod_agencia, fecha, monto FROM cargos_varios_rec WHERE tipo_car = 16 ORDER BY 1, 2, 3");
    }
    Rows accountRows() {
        return rows("SELECT cod_agencia, vb, varios, saldo FROM historico_pendiente WHERE fecha = " + q(kSistemasDia) +
                    " ORDER BY 1");
    }

    QString file;
    QStringList asked;
    std::string auditFrom;
};

TEST_F(Preve, AFileIsPreviewedSentAndClosedAndTheSameFileAgainChangesNothing) {
    console(kHeadOffice);
    const Rows before = accountRows();
    Rows rec, posted, accounts;
    withForm([&](TfrmPreve& f) {
        EXPECT_EQ(f.systems.id(), "16");
        EXPECT_EQ(f.xruta->text(), file);
        EXPECT_FALSE(f.xfecha->text().isEmpty());
        f.busco->click();
        EXPECT_EQ(boxes.texts(), QStringList{});
        EXPECT_EQ(column(*f.Lista, "c1"),
                  (QStringList{"X-A1", "X-A11", "X-A111", "X-A1111", "X-R111", "X-A2", "X-ZZ"}));
        EXPECT_EQ(column(*f.Lista, "c2"), (QStringList{"1000", "500", "200", "100", "800", "400,5", "70"}));
        EXPECT_EQ(column(*f.Lista, "c0"), QStringList(7, QString()));
        EXPECT_EQ(f.xno, 3) << "the empty line, the zero line and the total";
        EXPECT_EQ(f.xt[2]->text(), "3,070.50");
        EXPECT_EQ(f.xt[3]->text(), "1,151.00");
        EXPECT_EQ(f.xt[4]->text(), "0.00");
        EXPECT_TRUE(f.proce->isEnabled());

        FormDriver drive;
        answer(drive, "si");
        f.proce->click();
        EXPECT_EQ(asked, (QStringList{"Por Primera Vez...", "", "SISTEMA X Para Fecha : 12/12/2026",
                                      "FILAS IGNORADAS : 3"}));
        EXPECT_EQ(boxes.texts(), QStringList{"Se Ejecutaron Correctamente los Calculos..."});
        EXPECT_EQ(f.Lista->RowCount(), 0) << "the form is cleared after the closing";
        EXPECT_FALSE(f.proce->isEnabled());
    });
    EXPECT_EQ(sentLines(), (Rows{{"his_sistemas_pro 16 2026-12-12 X-A1 [1000|300|||||||]"},
                                 {"his_sistemas_pro 16 2026-12-12 X-A11 [500|100|||||||]"},
                                 {"his_sistemas_pro 16 2026-12-12 X-A111 [200|50|||||||]"},
                                 {"his_sistemas_pro 16 2026-12-12 X-A1111 [100|0|||||||]"},
                                 {"his_sistemas_pro 16 2026-12-12 X-R111 [800|200|||||||]"},
                                 {"his_sistemas_pro 16 2026-12-12 X-A2 [400.5|500|||||||]"},
                                 {"his_sistemas_pro 16 2026-12-12 X-ZZ [70|1|||||||]"}}));
    EXPECT_EQ(rows("SELECT banca, quien, resumen FROM cierres_sistemas WHERE ide_sistema = 16"),
              (Rows{{"0001", "red",
                     "Procesado el archivo : " + file.toStdString() +
                         " para el Sitema : SISTEMA X en la fecha : 12/12/2026 Filas Ignoradas = 3 Con los siguientes "
                         "Totales : C2= 3,070.50 C3= 1,151.00 C4= 0.00 C5= 0.00 C6= 0.00 C7= 0.00 C8= 0.00 C9= 0.00 "
                         "C10= 0.00"}}));
    EXPECT_EQ(scalar("SELECT varios FROM historico_pendiente WHERE cod_agencia = 'A1' AND fecha = " + q(kSistemasDia)),
              "480.00");
    EXPECT_NE(accountRows(), before);
    EXPECT_FALSE(postings().empty());
    rec = dayRows(), posted = postings(), accounts = accountRows();

    boxes.clear();
    withForm([&](TfrmPreve& f) {
        f.busco->click();
        FormDriver drive;
        answer(drive, "SI");
        f.proce->click();
        ASSERT_EQ(asked.size(), 4);
        EXPECT_TRUE(asked[0].startsWith("Reemplazara al Cierre del : 14/12/2026")) << asked[0].toStdString();
        EXPECT_EQ(asked[1], "Ejecutado Por : red");
        EXPECT_EQ(boxes.texts(), QStringList{"Se Ejecutaron Correctamente los Calculos..."});
    });
    EXPECT_EQ(dayRows(), rec);
    EXPECT_EQ(postings(), posted);
    EXPECT_EQ(accountRows(), accounts);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierres_sistemas"), "1");
}

TEST_F(Preve, ADeclinedConfirmationDropsThePreviewAndSendsNothing) {
    console(kHeadOffice);
    for (const QString word : {"NO", "no", "Si", ""}) {
        SCOPED_TRACE(word.toStdString());
        boxes.clear();
        withForm([&](TfrmPreve& f) {
            f.busco->click();
            ASSERT_EQ(f.Lista->RowCount(), 7);
            FormDriver drive;
            answer(drive, word);
            f.proce->click();
            EXPECT_EQ(f.Lista->RowCount(), 0);
            EXPECT_FALSE(f.proce->isEnabled());
            EXPECT_EQ(f.xt[2]->text(), "");
        });
        EXPECT_EQ(boxes.texts(), word == "Si" ? QStringList{"Debe Escribir SI o NO.."} : QStringList{});
    }
    EXPECT_EQ(sentLines(), Rows{});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierres_sistemas"), "0");
}

TEST_F(Preve, ARefusedLineStopsBeforeTheClosingAndKeepsThePreview) {
    console(kHeadOffice);
    const std::string longCode(31, 'X');
    file = write("dia.csv", QByteArray("a\nb\nX-A1,1000,300\n") + longCode.c_str() + ",5,1\nX-A2,400,500\n");
    withForm([&](TfrmPreve& f) {
        f.busco->click();
        ASSERT_EQ(f.Lista->RowCount(), 3);
        FormDriver drive;
        answer(drive, "si");
        f.proce->click();
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts()[0].contains("Codigo alterno invalido")) << boxes.texts()[0].toStdString();
        EXPECT_EQ(f.Lista->RowCount(), 3);
        EXPECT_TRUE(f.proce->isEnabled());
        EXPECT_FALSE(f.Panel4->isVisible());
    });
    // The first line was written, the second refused (the refusal is in the trail), the third never sent.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_sistemas_age WHERE id_sistema = 16"), "1");
    for (const auto& line : sentLines()) EXPECT_EQ(line[0].find("X-A2"), std::string::npos);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierres_sistemas"), "0");
}

TEST_F(Preve, ALostConnectionKeepsThePreviewAndASecondProcessCountsEveryLineOnce) {
    console(kHeadOffice);
    const auto params = db().consoleParams();
    withForm([&](TfrmPreve& f) {
        f.busco->click();
        ASSERT_EQ(f.Lista->RowCount(), 7);
        // After the second line the server is gone.
        bool cut = false;
        auto c = QObject::connect(f.Ga, &QProgressBar::valueChanged, [&](int v) {
            if (v != 2 || cut) return;
            cut = true;
            killConnection(data->Loteria);
            auto none = params;
            none.port = 1;
            data->setConnectParams(none);
        });
        {
            FormDriver drive;
            answer(drive, "si");
            f.proce->click();
            EXPECT_EQ(drive.openedNames(), (QStringList{"TfrmPreve1", "TfrmNo_conexion"}));
        }
        QObject::disconnect(c);
        EXPECT_EQ(f.Lista->RowCount(), 7);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierres_sistemas"), "0");
        EXPECT_EQ(sentLines().size(), 2u);

        data->setConnectParams(params);
        boxes.clear();
        FormDriver drive;
        answer(drive, "si");
        f.proce->click();
        EXPECT_EQ(asked.value(0), "Por Primera Vez...");
        EXPECT_EQ(boxes.texts(), QStringList{"Se Ejecutaron Correctamente los Calculos..."});
    });
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_sistemas_age WHERE id_sistema = 16"), "5");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_sistemas_rec WHERE id_sistema = 16 AND origen = 'I'"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sistemas_sin_codigo"), "1");
    EXPECT_EQ(scalar("SELECT varios FROM historico_pendiente WHERE cod_agencia = 'A1' AND fecha = " + q(kSistemasDia)),
              "480.00");
}

TEST_F(Preve, APreviewNeedsAUsableLayoutAndAReadableFile) {
    console(kHeadOffice);
    FormDriver drive;
    drive.when("TfrmPreve", [&](TForm&) {
        TfrmPreve& f = form();
        EXPECT_EQ(f.systems.ajustes->currentIndex(), -1);
        f.busco->click();
        EXPECT_EQ(boxes.texts(), QStringList{"Debe seleccionar un Sistema Alterno..."});

        // A good layout first: a system without one must not preview with it.
        choose(f, "SISTEMA X");
        f.busco->click();
        EXPECT_EQ(f.Lista->RowCount(), 7);
        boxes.clear();
        choose(f, "SIN FORMATO");
        EXPECT_EQ(f.Lista->RowCount(), 0);
        EXPECT_EQ(f.xruta->text(), "");
        f.xruta->setText(file);
        f.busco->click();
        EXPECT_EQ(boxes.texts(), (QStringList{"El Archivo definido en la configuracion...No Existe...",
                                              "El sistema no tiene definido su formato de importacion (cargo_data vacio)"}));
        EXPECT_EQ(f.Lista->RowCount(), 0);

        struct Case {
            QString path;
            QString message;
        } cases[] = {
            {QDir::current().filePath("no-esta.xlsx"), "El archivo no existe: " + QDir::current().filePath("no-esta.xlsx")},
            {write("viejo.xls", "x"),
             "Error al abrir el archivo: el archivo es un libro de Excel 97-2003 (.xls), que no se puede leer; guárdelo "
             "como libro de Excel (.xlsx) o como texto (.txt, .csv)\r\nVerifica que:\r\n1. El archivo no esté "
             "abierto\r\n2. La ruta sea correcta\r\n3. Tengas permisos de lectura"},
            {write("corto.csv", "Codigo,Ventas\n"), "El archivo no tiene suficientes datos"},
        };
        choose(f, "SISTEMA X");
        for (const Case& k : cases) {
            SCOPED_TRACE(k.path.toStdString());
            boxes.clear();
            f.xruta->setText(k.path);
            f.busco->click();
            EXPECT_EQ(boxes.texts(), QStringList{k.message});
            EXPECT_EQ(f.Lista->RowCount(), 0);
        }
    });
    form().ShowModal();
}

TEST_F(Preve, TheExportHoldsAllThirteenHeaders) {
    console(kHeadOffice);
    const QString out = QDir::current().filePath("Ventas Global Sistemas Consolidados 14-12-2026.xlsx");
    withForm([&](TfrmPreve& f) {
        f.busco->click();
        boxes.fileAnswers.push_back(out);
        f.BitBtn1->click();
    });
    const auto rows = sheetRows(out, 13);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "Accion", "M"}));
    EXPECT_EQ(rows[1][1], "X-A1");
}

}  // namespace
}  // namespace gvb::test
