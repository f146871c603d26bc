#pragma once
// The form factory: a small wait window that the main menu opens once after sign-in. 100 ms after
// it shows it creates, in the program's fixed order, every registered form of the factory's list
// (gvb::forms::factoryForms()) that does not exist yet, and closes itself. A form that fails to build is reported and skipped;
// the factory closes in every case.
#include "platform/Form.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QTimer;

class TfrmIndexo : public TForm {
    Q_OBJECT
public:
    explicit TfrmIndexo(QWidget* parent = nullptr);
    ~TfrmIndexo() override;

    QLabel* Panel2 = nullptr;        // "Ordenando Archivos...Espere un Momento..."
    QPushButton* Button1 = nullptr;  // invisible: closes the factory
    QPushButton* Button2 = nullptr;  // invisible: creates the forms
    QTimer* Timer1 = nullptr;        // 100 ms, once

    void Timer1Timer();
    void Button1Click();
    void Button2Click();
    // The forms the last run could not build, each with the error ("TfrmX: text").
    const QStringList& failures() const { return failures_; }

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QStringList failures_;
};

extern TfrmIndexo* frmIndexo;
