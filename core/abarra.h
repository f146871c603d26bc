#pragma once
// The "please wait" window of the prize-limit control: "Espere un " / "Momento......" beside three
// bouncing lottery balls.
#include "platform/Form.h"

class QLabel;
class TAnimateImage;
namespace gvb::ui {
class FrameList;
}

class TfrmAbarra : public TForm {
    Q_OBJECT
public:
    explicit TfrmAbarra(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;                  // "Espere un "
    QLabel* Label2 = nullptr;                  // "Momento......"
    TAnimateImage* AnimateImage1 = nullptr;    // hidden, frames 0 to 5 every 100 ms
    TAnimateImage* AnimateImage2 = nullptr;    // frames 0 to 5 every 300 ms
    gvb::ui::FrameList* ImageList1 = nullptr;  // six frames of 113 x 68

    // The six frames the window plays, drawn here.
    static void DrawFrames(gvb::ui::FrameList& list);

protected:
    void showEvent(QShowEvent* e) override;
};

extern TfrmAbarra* frmAbarra;
