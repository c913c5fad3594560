// Menus: the form's menu bar and its pop-up menus.
//
// A menu's items are filled each time it opens, right after its Click (the
// place where the program enables, checks or adds items), so an open menu
// always shows the items as they are. The bar itself is rebuilt when menus
// come, go or show and hide, but never while one of its menus is open.
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "qtui/form_window.h"
#include "qtui/qt_driver.h"
#include "ui/form.h"
#include "ui/input.h"
#include "ui/menu.h"

namespace qtui::detail {

namespace {

QString MenuText(const ui::Menu& m) {
  QString text = MnemonicText(m.Caption(), true);
  if (!m.Shortcut().empty()) text += QLatin1Char('\t') + ToQ(m.Shortcut());
  return text;
}

// Whether the user can choose a menu item: it and its menus are visible and
// enabled, and so is its window.
bool Chooses(const ui::Menu& item) {
  const ui::Form* f = item.Parent();
  return item.Reachable() && f && ui::AcceptsInput(*f);
}

void DeleteSubMenus(QtDriver& driver, QWidget* parent) {
  for (QMenu* sub : parent->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
    if (!sub->isVisible()) {
      sub->setParent(nullptr);
      driver.Discard(sub);
    }
  }
}

}  // namespace

MenuLink::MenuLink(FormWindow& window, ui::Menu& menu) : window_(window), menu_(&menu) {
  menu.SetObserver(this);
}

void MenuLink::Release() {
  if (menu_ && menu_->Observer() == this) menu_->SetObserver(nullptr);
  menu_ = nullptr;
}

void MenuLink::ControlChanged(ui::Control& control, ui::Prop what) {
  if (&control == menu_) window_.MenuChanged(*menu_, what);
}

void FormWindow::MenuChanged(ui::Menu& menu, ui::Prop what) {
  auto it = actionOfMenu_.find(&menu);
  QAction* a = it == actionOfMenu_.end() ? nullptr : it->second.data();
  switch (what) {
    case ui::Prop::Text:
      if (a) a->setText(MenuText(menu));
      if (!menu.ParentMenu()) ScheduleMenuRebuild();  // the bar's width changes
      break;
    case ui::Prop::Enabled:
      if (a) a->setEnabled(menu.Enabled());
      break;
    case ui::Prop::Value:
      if (a) {
        a->setCheckable(menu.Checked() || a->isCheckable());
        a->setChecked(menu.Checked());
      }
      break;
    case ui::Prop::Visible:
      if (a) a->setVisible(menu.Visible());
      // A menu of the bar that shows or hides moves the client area.
      if (!menu.ParentMenu()) ScheduleMenuRebuild();
      break;
    default:
      ScheduleMenuRebuild();
      break;
  }
}

void FormWindow::ScheduleMenuRebuild() {
  if (menuRebuildScheduled_) return;
  menuRebuildScheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    if (menuRebuildScheduled_) RebuildMenus();
  });
}

void FormWindow::RebuildMenus() {
  if (!form_) return;
  if (openMenus_ > 0) {
    menuRebuildScheduled_ = true;  // when the open menu closes
    return;
  }
  menuRebuildScheduled_ = false;
  menuOfAction_.clear();
  actionOfMenu_.clear();
  if (!menuBar_ && form_->MenuBar().empty()) return;
  QMenuBar* const menuBar = Bar();
  menuBar->clear();
  DeleteSubMenus(driver_, menuBar);
  for (ui::Menu* m : form_->MenuBar()) {
    QAction* a = nullptr;
    if (m->Items().empty()) {
      a = menuBar->addAction(MenuText(*m));
      connect(a, &QAction::triggered, this, [this, a] {
        if (ui::Menu* item = MenuOf(a); item && Chooses(*item)) {
          Guarded(driver_, [&] { item->Fire(item->Click); });
        }
      });
    } else {
      auto* sub = new QMenu(MenuText(*m), menuBar);
      a = menuBar->addMenu(sub);
      connect(sub, &QMenu::aboutToShow, this, [this, sub, a] {
        ++openMenus_;
        ui::Menu* menu = MenuOf(a);
        if (!menu) return;
        Guarded(driver_, [&] { menu->Fire(menu->Click); });
        if ((menu = MenuOf(a))) FillMenu(sub, *menu, false, nullptr);
      });
      connect(sub, &QMenu::aboutToHide, this, [this] {
        openMenus_ = std::max(0, openMenus_ - 1);
        if (openMenus_ == 0 && menuRebuildScheduled_) {
          menuRebuildScheduled_ = false;
          ScheduleMenuRebuild();
        }
      });
    }
    a->setVisible(m->Visible());
    a->setEnabled(m->Enabled());
    menuOfAction_[a] = m;
    actionOfMenu_[m] = a;
  }
  LayoutClient();
  ApplyGeometry();
}

void FormWindow::FillMenu(QMenu* qmenu, ui::Menu& menu, bool popup, ui::Menu* boldItem) {
  // The old items go, with those of their sub-menus (the menu's own action,
  // its entry in the menu above, stays).
  for (QAction* a : qmenu->findChildren<QAction*>()) {
    if (a == qmenu->menuAction()) continue;
    if (auto it = menuOfAction_.find(a); it != menuOfAction_.end()) {
      actionOfMenu_.erase(it->second);
      menuOfAction_.erase(it);
    }
  }
  qmenu->clear();
  DeleteSubMenus(driver_, qmenu);
  for (ui::Menu* item : menu.Items()) {
    QAction* a = nullptr;
    if (item->IsSeparator()) {
      a = qmenu->addSeparator();
    } else if (!item->Items().empty()) {
      auto* sub = new QMenu(MenuText(*item), qmenu);
      a = qmenu->addMenu(sub);
      connect(sub, &QMenu::aboutToShow, this, [this, sub, a, popup, boldItem] {
        ui::Menu* m = MenuOf(a);
        if (!m) return;
        Guarded(driver_, [&] { m->Fire(m->Click); });
        if ((m = MenuOf(a))) FillMenu(sub, *m, popup, boldItem);
      });
    } else {
      a = qmenu->addAction(MenuText(*item));
      if (item->Checked()) {
        a->setCheckable(true);
        a->setChecked(true);
      }
      // From the bar the chosen item clicks; a pop-up menu returns it.
      if (!popup) {
        connect(a, &QAction::triggered, this, [this, a] {
          if (ui::Menu* m = MenuOf(a); m && Chooses(*m)) {
            Guarded(driver_, [&] { m->Fire(m->Click); });
          }
        });
      }
    }
    a->setEnabled(item->Enabled());
    a->setVisible(item->Visible());
    if (item == boldItem) qmenu->setDefaultAction(a);
    menuOfAction_[a] = item;
    actionOfMenu_[item] = a;
  }
}

ui::Menu* FormWindow::MenuOf(QAction* action) const {
  auto it = menuOfAction_.find(action);
  if (it == menuOfAction_.end() || !form_) return nullptr;
  // The item must still be one of the form's.
  const auto& controls = form_->Controls();
  if (std::find(controls.begin(), controls.end(), it->second) == controls.end()) return nullptr;
  return it->second;
}

ui::Menu* FormWindow::PopupMenu(ui::Menu& menu, int flags, float x, float y, ui::Menu* boldItem) {
  QMenu popup(this);
  FillMenu(&popup, menu, true, boldItem);
  QPoint at = QCursor::pos();
  if (x >= 0 && y >= 0) {
    at = client_->mapToGlobal(QPoint(Px(x, tpp()), Px(y, tpp())));
  }
  const int width = popup.sizeHint().width();
  if (flags & ui::vbPopupMenuCenterAlign) at.rx() -= width / 2;
  if (flags & ui::vbPopupMenuRightAlign) at.rx() -= width;
  ++openMenus_;
  QPointer<FormWindow> self(this);
  QAction* chosen = popup.exec(at);
  if (!self) return nullptr;
  openMenus_ = std::max(0, openMenus_ - 1);
  ui::Menu* item = chosen ? MenuOf(chosen) : nullptr;
  // Its items go with it, with those of its sub-menus.
  for (QAction* a : popup.findChildren<QAction*>()) menuOfAction_.erase(a);
  return item;
}

}  // namespace qtui::detail
