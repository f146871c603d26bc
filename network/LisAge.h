#pragma once
// ".:: Agencias ::.": the agencies the console may see (a sub-bank console: its sub-tree), filtered by
// state ("Activas", "Desactivas", "Todas") and searched by receiver, code and name. Opens the agency
// editor to add or change one, deletes an agency without sales today (head bank only), switches a
// whole zone on or off (head bank only: zones are shared by every bank), prints the list and exports
// every column with the decoded address document to Excel. The grid stays empty until "Buscar" or
// "Todos".
#include "platform/Form.h"
#include "platform/base/ReportLayout.h"

#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TfrmData;
namespace gvb {
class Query;
}
namespace gvb::ui {
class Grid;
}

class TfrmLisAge : public TForm {
    Q_OBJECT
public:
    explicit TfrmLisAge(QWidget* parent = nullptr);
    ~TfrmLisAge() override;

    QLineEdit* filtroReceptor = nullptr;   // "Receptor :"
    QLineEdit* filtroCodigo = nullptr;     // "Codigo Age:"
    QLineEdit* filtroNombre = nullptr;     // "Nombre Age:"
    QComboBox* status = nullptr;  // "Activas", "Desactivas", "Todas"
    QPushButton* busco = nullptr;
    QPushButton* muestro = nullptr;
    QLabel* totalAgencias = nullptr;     // the count
    QLabel* respuestaEditor = nullptr;   // hidden: the editor's answer ("N" kept = saved)
    gvb::ui::Grid* Lista = nullptr;
    gvb::ui::Grid* listaCompleta = nullptr;   // hidden: every column, then the eight decoded ones
    QPushButton* cmdModificar = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QPushButton* cmdReporte = nullptr;
    QPushButton* cmdExcel = nullptr;
    QAction* activarZona = nullptr;      // "Activar Zona" (head bank only)
    QAction* desactivarZona = nullptr;   // "Desactivar Zona" (head bank only)

    // The state the statements filter on: "A", "D", or "" for every state.
    QString estado;
    // The address catalogues as "id-name".
    QStringList Estado, Municipio, Parroquia, Ciudad;

    void Rellenar();
    void buscoClick();
    void muestroClick();
    void statusChange();
    void cmdModificarClick();
    void cmdAgregarClick();
    void cmdEliminarClick();
    void zona(bool activar);
    void cmdReporteClick();
    void cmdExcelClick();
    void liveFilter();
    // The printed list of agencies, over the rows of the agency print statement.
    static void buildReport(gvb::report::Report& r);

    // The eight texts of one agency's document: state, municipality, parish, city names, identity,
    // entry and leaving dates, mail; all empty for a document of five characters or fewer.
    QStringList leojson(const QString& document) const;
    static QString BuscarNombrePorId(const QStringList& catalogue, const QString& id);

    // The extra columns of listaCompleta, after every column of agencias_banca.
    static const QStringList& extraColumns();

protected:
    void FormShow() override;

private:
    void loadCatalogues();
    void montarListaCompleta(const QString& sql);
};

extern TfrmLisAge* frmLisAge;
