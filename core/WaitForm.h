#pragma once
// The borderless waiting window shown while a query thread works: a caption panel on top that the
// caller sets ("Descargando Data a Tabla", "Exportando a Excel"), "Cargando..." below, and a ring
// of twelve dots that turns 15 degrees per animation step.
#include "platform/Form.h"

#include <QtGlobal>

class QFrame;
class QLabel;
class QPainter;
class QTimer;

class TfrmWait : public TForm {
    Q_OBJECT
public:
    explicit TfrmWait(QWidget* parent = nullptr);
    ~TfrmWait() override;

    QLabel* Panel2 = nullptr;        // the task's text
    QFrame* Panel1 = nullptr;
    QLabel* lblMessage = nullptr;    // "Cargando..."
    QLabel* Label1 = nullptr;        // progress display, hidden
    QLabel* nrofile = nullptr;       // hidden
    QFrame* pnlProgress = nullptr;   // hidden
    QTimer* Timer1 = nullptr;        // 300 ms, drives UpdateAnimation while the form is visible

    // Advances the spinner when at least 100 ms have passed since its last step, repaints and lets
    // the interface catch up (user input excepted). Called by Timer1 and by callers between the
    // steps of a long task on the user-interface thread.
    void UpdateAnimation();
    // The same at a given tick count in milliseconds (the difference is taken modulo 2^32).
    void UpdateAnimationAt(quint32 now);
    int RotationAngle() const { return FRotationAngle; }

    // Draws the ring: twelve dots of radius 3 on a circle of `radius` around (cx, cy), dot i at
    // `angle` + 30·i degrees (y grows downwards) in the grey (1 − i/12)·255.
    static void PaintSpinner(QPainter& canvas, int cx, int angle, int radius, int cy);

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    quint32 FLastUpdate = 0;
    int FRotationAngle = 0;
};

// The wait form on screen, if any; the caller that shows one keeps it here until it closes it.
extern TfrmWait* frmWait;
