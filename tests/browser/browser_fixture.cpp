#include "tests/browser/browser_fixture.h"

#include <QAbstractItemView>
#include <QTest>

#include <algorithm>

#include "platform/files/current_dir.h"
#include "platform/files/drives.h"
#include "platform/window/window.h"
#include "res/resource.h"
#include "tests/support/ui_probe.h"

namespace browser_test {
namespace {

QAbstractItemView* ListView(const probe::MainWindow& window)
{
    return qobject_cast<QAbstractItemView*>(probe::WidgetOf(window.Item(IDC_FILE_LIST)));
}

// The centre of an entry, scrolled into view first.
QPoint EntryCentre(QAbstractItemView* view, int index)
{
    const QModelIndex item = view->model()->index(index, 0);
    view->scrollTo(item);
    return view->visualRect(item).center();
}

}  // namespace

void BrowserTest::TearDown()
{
    window.reset();
    files::InstallSystemDriveTable();
}

void BrowserTest::Open(const std::string& relative, std::vector<std::pair<char, std::string>> more_drives)
{
    tree.Directory("c");
    tree.Directory("d");
    tree.Directory(relative);
    std::vector<files::DriveRoot> drives{{'c', tree.Path("c")}, {'d', tree.Path("d")}};
    for (const auto& [letter, folder] : more_drives) {
        drives.push_back({letter, tree.Path(folder)});
    }
    files::InstallDriveTable(drives);
    window = std::make_unique<probe::MainWindow>(tree.Path(relative));
}

std::vector<std::string> BrowserTest::FileEntries() const
{
    const std::vector<std::string> all = Entries();
    const auto count = static_cast<std::size_t>(std::max(window->dialog().m_nWaveCount, 0));
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(count, all.size()))};
}

std::vector<std::string> BrowserTest::OtherEntries() const
{
    const std::vector<std::string> all = Entries();
    const auto count = static_cast<std::size_t>(std::max(window->dialog().m_nWaveCount, 0));
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(count, all.size())), all.end()};
}

std::string BrowserTest::DirectoryLabel() const
{
    return window->Text(IDC_DIRECTORY);
}

std::string BrowserTest::Current() const
{
    char* path = _getcwd(nullptr, 0);
    if (path == nullptr) {
        return "<unreadable>";
    }
    std::string current(path);
    std::free(path);
    return current;
}

int BrowserTest::IndexOf(const std::string& entry) const
{
    const std::vector<std::string> all = Entries();
    const auto found = std::find(all.begin(), all.end(), entry);
    return found == all.end() ? -1 : static_cast<int>(found - all.begin());
}

void BrowserTest::ClickEntry(int index, Qt::KeyboardModifiers modifiers)
{
    QAbstractItemView* view = ListView(*window);
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, EntryCentre(view, index));
}

// A double-click as the system delivers it: press, release, then the second
// press arriving as a double-click, and its release.
void BrowserTest::DoubleClickEntry(int index)
{
    QAbstractItemView* view = ListView(*window);
    ASSERT_NE(view, nullptr);
    const QPoint centre = EntryCentre(view, index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

void BrowserTest::PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QAbstractItemView* view = ListView(*window);
    ASSERT_NE(view, nullptr);
    view->setFocus();
    QTest::keyClick(view, key, modifiers);
}

}  // namespace browser_test
