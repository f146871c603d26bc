#pragma once
// ".:: Cuadre x Motorizado ::.": a collector's sheet for one day, one line per agency whose pending or
// final balance has the chosen sign (narrowed by sub-bank, group and collector), with blank "Cancelo"
// and "Firma" columns for handwriting, the count of agencies and a fingerprint of the listed codes
// ("Seguridad: "), which shows whether the list of agencies changed between two sheets.
#include "accounts/DayRowReport.h"

class TfrmRPTPendientes : public gvb::acc::DayRowReport {
    Q_OBJECT
public:
    explicit TfrmRPTPendientes(QWidget* parent = nullptr);
    ~TfrmRPTPendientes() override;

    QComboBox* cLoteriaa = nullptr;   // "Cobrador:": "Todos", "CODE names"

    // The SHA-1 (lower-case hexadecimal) of the rows' agency codes joined with nothing between them,
    // over the text's Latin-1 bytes.
    static QString fingerprint(const gvb::report::DataSet& rows);

    struct PrintTexts {
        QString day, bankName, user, group, collector, receiver, time, issued, fingerprint, mask;
        gvb::acc::Balance balance = gvb::acc::Balance::Pendiente;
    };
    static void buildReport(gvb::report::Report& r, const PrintTexts& t);

protected:
    void print(const gvb::report::DataSet& rows, const QString& time) override;
};
extern TfrmRPTPendientes* frmRPTPendientes;
