#pragma once
// ".:: Reporte de Cierres Otros Sistemas ::.": the closings of the other systems in a range of days,
// of one system or of all ("Todos"), with the days between each closed day and the day it was
// closed. A sub-bank console lists the closings of its own code and of its sub-tree; the head office
// lists all. "Eliminar" deletes the selected closing (his_sistemas_fin 'E') after the typed
// confirmation of TfrmRcierres1; the server refuses a closing outside the caller's sub-tree.
#include "core/TypedConfirm.h"
#include "othersys/SystemChoice.h"
#include "platform/Form.h"
#include "platform/Grid.h"

#include <QDate>

#include <optional>

class QLabel;
class QPushButton;
namespace gvb::ui {
class DatePicker;
}

class TfrmRcierres1 : public gvb::kit::TypedConfirmForm {
    Q_OBJECT
public:
    explicit TfrmRcierres1(QWidget* parent = nullptr);
    ~TfrmRcierres1() override;
    QLabel* xsis = nullptr;      // the system's name
    QLabel* xfecha = nullptr;    // the closed day
};

class TfrmRcierres : public TForm {
    Q_OBJECT
public:
    explicit TfrmRcierres(QWidget* parent = nullptr);
    ~TfrmRcierres() override;

    gvb::ui::DatePicker* fecha = nullptr;    // "Desde:"
    gvb::ui::DatePicker* fecha2 = nullptr;   // "Hasta:"
    gvb::othersys::SystemChoice systems{this};
    gvb::ui::Grid* Lista = nullptr;          // fecha, id, nombre, fecha_cierre, dias, quie, baca
    QPushButton* busco = nullptr;            // "Procesar"
    QPushButton* cmdEliminar = nullptr;
    QPushButton* BitBtn2 = nullptr;          // "Exportar a Excel"
    QPushButton* BitBtn1 = nullptr;          // "Cerrar"

    void buscoClick();
    void cmdEliminarClick();
    void BitBtn2Click();
    // The list's statement for a system (nullopt: all) and days, within what the console may see.
    static QString statement(const TfrmData& d, const std::optional<QString>& system, const QDate& from, const QDate& to);

protected:
    void FormShow() override;
};

extern TfrmRcierres* frmRcierres;
extern TfrmRcierres1* frmRcierres1;
