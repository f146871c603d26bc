#pragma once
// Lists by time window: today's plays, per lottery, number and sign, of every lottery whose draw
// falls within a named window of b_mlista (after its start, up to and including its end), for one
// sub-bank or all; straight to the print "Megalistas", with an audit row per run that found plays.
#include "platform/Form.h"

#include <QString>

class QComboBox;
class QPushButton;
class TfrmData;

namespace gvb::report {
class Report;
}

class Tfrmmegalistas : public TForm {
    Q_OBJECT
public:
    explicit Tfrmmegalistas(QWidget* parent = nullptr);
    ~Tfrmmegalistas() override;

    QComboBox* cLoteriar = nullptr;   // "Receptor:": "TODOS" (or the own code and a blank), then the sub-banks
    QComboBox* cLoteria = nullptr;    // "Horario:": name + ":  *" + start + " ->  +" + end, times as item data
    QPushButton* cmdReporte = nullptr;
    QPushButton* cmdCerrar = nullptr;

    QString x1, x2;   // the window's start and end, "hh:mm:ss"
    QString x3;       // the chosen sub-bank's code

    // The statement for a window and a sub-bank (`all`: no agency condition).
    static QString statement(const TfrmData& d, const QString& start, const QString& end, bool all,
                             const QString& receiver);
    static void buildReport(gvb::report::Report& r, const QString& bankName, const QDate& issued, const QString& time,
                            const QString& window, const QString& mask);

    void cmdReporteClick();

protected:
    void FormShow() override;
};

extern Tfrmmegalistas* frmmegalistas;
