#pragma once
// ".:: Cargos Administrativos  ::.": the rows of cargos_concepto (charge concepts and other systems),
// all of them at the head office ("Todos ") or those of the chosen owner, the console's own at the
// start on a sub-bank console. "Agregar" opens TfrmCargos_ad_crea for a new row with the proposed id,
// "Modificar" (or a double click) with the selected row's fields; "Eliminar" asks and deletes through
// car_concepto. Ids 1 to 7 are the bank's fixed concepts: neither modified nor deleted.
#include "core/ListEditor.h"
#include "reports/Selections.h"

class QLineEdit;
class QPushButton;

class TfrmCargos_Ad : public gvb::kit::ListForm {
    Q_OBJECT
public:
    explicit TfrmCargos_Ad(QWidget* parent = nullptr);
    ~TfrmCargos_Ad() override;

    QLineEdit* cLoteriar = nullptr;   // the chosen owner: code, one blank, name; "Todos " for all (hidden)
    QPushButton* xbr = nullptr;       // shows the same and opens the picker
    gvb::rep::ReceiverChoice receiver;
    QString& XSQL = receiver.XSQL;

    void xbrClick();
    // The id proposed for a new row: the last row's id plus one (0 when it is no number), 1 for an
    // empty list. The server gives a new row the next free id whatever is proposed.
    int ProximoID() const;

protected:
    void FormShow() override;
    gvb::Outcome read(TfrmData& d) override;
    void fillRow(gvb::Query& q, int row) override;
    void openNew() override;
    void openRow(int row) override;
    std::optional<Deletion> deletion(int row) override;
};

extern TfrmCargos_Ad* frmCargos_Ad;
