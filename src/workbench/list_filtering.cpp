#include <QCheckBox>
#include <QLineEdit>

#include "workbench/literal_filter.h"
#include "workbench/main_window.h"

void TForm1::FindClick() {
  FilterEdit->setFocus(Qt::ShortcutFocusReason);
  FilterEdit->selectAll();
}

// A translation being typed is kept before its literal may leave the list.
void TForm1::ApplyFilter() {
  StoreTypedText();
  filter->setCriteria({FilterEdit->text(), UntranslatedOnly->isChecked(), HideTechnical->isChecked()});
  if (chosenIndex().isValid()) {
    ListBox1Click();
  } else {
    ClearPanes();
  }
}
