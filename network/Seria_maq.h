#pragma once
// "Maquinitas" (head office): the registry of the agencies' small sales devices, with the agency's
// name, receiver and receiver's name, a search ("Buscar") on the agency code, the serial and the
// agency's name, the whole list again ("Todos"), the printed list ("Reportes"), and "Mantenimiento"
// (or a double click) to move a device to another agency and set its status in TfrmSeria_maqman.
// An empty registry lists one empty row (ID 0) and the total 0. "Agregar" and "Eliminar" exist but
// are never shown.
#include "platform/Form.h"
#include "platform/base/ReportLayout.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
namespace gvb::ui {
class Grid;
}

class TfrmSeria_maq : public TForm {
    Q_OBJECT
public:
    explicit TfrmSeria_maq(QWidget* parent = nullptr);
    ~TfrmSeria_maq() override;

    // id "ID", serial "Serial", cod_agencia "Cod_Agencia", the agency's name "Nombre", estado
    // "Estado", the agency's receiver "Banca", nombre_ban "Receptor".
    gvb::ui::Grid* Lista = nullptr;
    QLineEdit* busqueda = nullptr;     // the text "Buscar" looks for
    QLabel* totalAgencias = nullptr;   // after "TOTAL DE AGENCIAS:": the rows listed
    QPushButton* busco = nullptr;      // "Buscar"
    QPushButton* muestro = nullptr;    // "Todos"
    QPushButton* cmdReporte = nullptr; // "Reportes"
    QPushButton* limpia = nullptr;     // "Mantenimiento"
    QPushButton* cmdAgregar = nullptr; // "Agregar" (never shown)
    QPushButton* cmdEliminar = nullptr;// "Eliminar" (never shown)
    QPushButton* cmdCerrar = nullptr;

    // The devices, or those whose agency code or serial starts with the search or whose agency's
    // name holds it ("%" and "_" match themselves); an empty search lists them all.
    static QString statement(const TfrmData& d, const QString& search);
    void Rellenas();
    void ListaClick();
    void limpiaClick();
    void buscoClick();
    void muestroClick();
    void cmdReporteClick();
    void cmdAgregarClick();
    void cmdEliminarClick();
    void cmdCerrarClick() { Close(); }

    // The printed list: title "REPORTE DE MAQUINITAS", the column heads, one line per device.
    static void buildReport(gvb::report::Report& r);

protected:
    void FormShow() override;

private:
    void fill(const QString& search);
};

extern TfrmSeria_maq* frmSeria_maq;
