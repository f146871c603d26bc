#pragma once
// ".:: Manejo de Rutas ::.": composes one collector's route for the week the caller puts in xruta
// (and "SEMANA : " and the week in semana). A day's radio button chooses the day and empties it;
// ticking collection groups sets that day's list (ticked codes in list order, joined by ","); a
// change of collector empties the whole week. "Aceptar" sends the seven days ("no" for an empty
// one) as the collector's route of that week, replacing any it had, shows the reply, empties the
// week and stays open for the next collector. Created before sign-in: the constructor runs no
// statement.
#include "platform/Form.h"

#include <QString>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace gvb::ui {
class CheckList;
}

class TfrmRutasMod : public TForm {
    Q_OBJECT
public:
    explicit TfrmRutasMod(QWidget* parent = nullptr);
    ~TfrmRutasMod() override;

    // Set by the caller.
    QLabel* semana = nullptr;         // "SEMANA : " and the week
    QLabel* xruta = nullptr;          // hidden: the week

    QComboBox* xGrupo = nullptr;      // "Cobrador :": active collectors of the console's bank
    gvb::ui::CheckList* xzonas = nullptr;   // "Grupos :": the bank's collection groups
    QRadioButton* rb1 = nullptr;      // "Lunes"
    QRadioButton* rb2 = nullptr;
    QRadioButton* rb3 = nullptr;
    QRadioButton* rb4 = nullptr;
    QRadioButton* rb5 = nullptr;
    QRadioButton* rb6 = nullptr;
    QRadioButton* rb7 = nullptr;      // "Domingo"
    QLabel* xxl = nullptr;            // each day's list, Monday to Sunday
    QLabel* xxm = nullptr;
    QLabel* xxx = nullptr;
    QLabel* xxj = nullptr;
    QLabel* xxv = nullptr;
    QLabel* xxs = nullptr;
    QLabel* xxd = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    // The working lists, Monday to Sunday.
    QString xl, xm, xmi, xj, xv, xs, xd;

    void dayClick(int day);           // 0 Monday .. 6 Sunday: untick the groups, empty that day
    void xzonasClickCheck();
    void xGrupoChange();
    void cmdAceptarClick();

protected:
    void FormShow() override;

private:
    std::array<QRadioButton*, 7> days() const { return {rb1, rb2, rb3, rb4, rb5, rb6, rb7}; }
    std::array<QLabel*, 7> labels() const { return {xxl, xxm, xxx, xxj, xxv, xxs, xxd}; }
    std::array<QString*, 7> lists() { return {&xl, &xm, &xmi, &xj, &xv, &xs, &xd}; }
    void refreshLabels();
    void clearWeek();
};

extern TfrmRutasMod* frmRutasMod;
