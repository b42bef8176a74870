#pragma once

#include "app/Twips.h"

#include <QMdiSubWindow>

class MDIForm1;

// Placeholder: the converter sheet's controls and handlers are still to be built.
class GeneralConverter : public QMdiSubWindow
{
    Q_OBJECT

public:
    // Creation: clears the main window's sheet-closed mark, places and lays out the sheet and
    // fills it once from the current converter.
    explicit GeneralConverter(MDIForm1& main);

    // Fills the sheet from the current converter's block.
    void LoadConverter();
    // Re-lays the sheet for the main window's size (twips), as the main window's resize rules do.
    void Relayout(int mainWidth, int mainHeight);

private:
    MDIForm1& m_main;
};
