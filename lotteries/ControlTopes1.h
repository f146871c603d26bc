#pragma once
// ".:: Topes x Agencias ::.": every value row of one agency (agencia), read through the notice
// dialog TfrmMensa2, which says "No existen Datos!!!" for an agency without rows and shows a failed
// statement as such.
#include "platform/Form.h"

class QLabel;
class QPushButton;
namespace gvb::ui {
class Grid;
}

class TfrmControlTopes1 : public TForm {
    Q_OBJECT
public:
    explicit TfrmControlTopes1(QWidget* parent = nullptr);
    ~TfrmControlTopes1() override;

    QLabel* agencia = nullptr;          // the agency's code
    QLabel* receptorNombre = nullptr;   // "Receptor :" code and name
    QLabel* agenciaNombre = nullptr;    // "Agencia :" code and name
    gvb::ui::Grid* Tabla = nullptr;
    QPushButton* cmdCerrar = nullptr;

    // Every value row of the agency, one per lottery.
    static QString statement(const TfrmData& d, const QString& agency);

protected:
    void FormShow() override;
};

extern TfrmControlTopes1* frmControlTopes1;
