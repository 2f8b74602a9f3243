import QtQuick
import QtQuick.Controls
import QtTest
import Numerology

TestCase {
    id: testCase

    name: "HomeShell"
    when: windowShown
    visible: true
    width: 1000
    height: 700

    Component { id: shellComponent; HomeShell {} }

    function makeShell(w) {
        const s = createTemporaryObject(shellComponent, testCase, { width: w, height: 700 })
        waitForRendering(s)
        return s
    }

    function init() {
        App.store.resetAll()
        App.dark = true
        App.jump.post("")
    }

    function test_wideAndNarrow_data() {
        return [
            { width: 800, wide: true, title: "Numerology · Reading" },
            { width: 799, wide: false, title: "Numerology" }
        ]
    }
    function test_wideAndNarrow(data) {
        const s = makeShell(data.width)
        compare(s.wide, data.wide)
        compare(findChild(s, "sideNavigation").visible, data.wide)
        compare(findChild(s, "bottomNavigation").visible, !data.wide)
        compare(findChild(s, "shellTitle").text, data.title)
    }

    function visibleBottomLabels(s) {
        let n = 0
        for (const jump of ["reading", "loshu", "numbers", "compatibility", "forecast", "remedies", "learn", "tools"]) {
            if (findChild(findChild(s, "bottom_" + jump), "navLabel").visible)
                ++n
        }
        return n
    }
    function test_bottomLabels() {
        compare(visibleBottomLabels(makeShell(519)), 1)
        compare(visibleBottomLabels(makeShell(520)), 8)
    }

    function test_navigationSelectsTab() {
        const s = makeShell(900)
        mouseClick(findChild(s, "rail_forecast"))
        compare(s.currentIndex, 4)
        compare(findChild(s, "shellTitle").text, "Numerology · Forecast")
    }

    function test_blankPersonShowsThePrompt() {
        App.store.setActive("   ", App.store.dobIso)
        const s = makeShell(900)
        const body = findChild(s, "tabBody")
        for (let i = 0; i < 8; ++i) {
            s.currentIndex = i
            compare(body.item.objectName === "nextPerson", i < 6, "tab " + i)
        }
        App.store.setActive("Asha", App.store.dobIso)
        s.currentIndex = 0
        verify(body.item.objectName !== "nextPerson")
    }

    function test_jumpBeforeTheShellExists() {
        App.jump.post("forecast")
        const s = makeShell(900)
        tryCompare(s, "currentIndex", 4)
    }

    function test_jumpAfterwardsAndUnknownNames() {
        const s = makeShell(900)
        App.jump.post("learn")
        compare(s.currentIndex, 6)
        App.jump.post("no-such-tab")
        compare(s.currentIndex, 6)
        App.jump.post("learn")
        s.currentIndex = 0
        App.jump.post("learn")
        compare(s.currentIndex, 6)
        compare(s.tabIndex("tools"), 7)
        compare(s.tabIndex("Reading"), -1)
    }

    function test_resetAtOnce() {
        App.store.setActive("Asha", "1987-09-05")
        App.store.savePerson()
        compare(App.store.peopleCount, 1)
        const s = makeShell(900)
        mouseClick(findChild(s, "overflowButton"))
        const reset = findChild(s, "resetItem")
        tryCompare(reset, "visible", true)
        const said = messageSpy
        said.clear()
        mouseClick(reset)
        compare(App.store.peopleCount, 0)
        compare(App.store.name, "Vira Budar")
        // What was cleared comes back with the message's action.
        compare(said.count, 1)
        compare(said.signalArguments[0][0], "Everything was reset.")
        compare(said.signalArguments[0][2], "Undo")
        App.messages.actionTriggered(said.signalArguments[0][3])
        compare(App.store.peopleCount, 1)
        compare(App.store.name, "Asha")
    }

    SignalSpy {
        id: messageSpy

        target: App.messages
        signalName: "message"
    }

    function test_peopleFileDialogs_data() {
        return [
            { tag: "export", item: "exportItem", title: "Export people…", accept: "Export" },
            { tag: "import", item: "importItem", title: "Import people…", accept: "Import" }
        ]
    }
    function test_peopleFileDialogs(data) {
        const s = makeShell(900)
        mouseClick(findChild(s, "overflowButton"))
        const item = findChild(s, data.item)
        tryCompare(item, "visible", true)
        mouseClick(item)
        const loader = findChild(s, "peopleDialogLoader")
        tryVerify(() => loader.item !== null && loader.item.dialog !== null)
        const dialog = loader.item.dialog
        tryCompare(dialog, "visible", true)
        compare(dialog.title, data.title)
        compare(dialog.acceptLabel, data.accept)
        compare(dialog.currentFolder, App.peopleFolder)
        dialog.reject()
        tryCompare(dialog, "visible", false)
    }

    // Folders and files chosen in the dialogs: the saved people go out and come back.
    function test_exportThenImportThroughTheDialogs() {
        App.store.setActive("Asha", "1987-09-05")
        App.store.savePerson()
        App.store.setActive("Meera", "1990-02-03")
        App.store.savePerson()
        const s = makeShell(900)
        messageSpy.clear()
        const folder = TestSupport.scratchFolder()
        const exported = TestSupport.localPath(folder) + "/numerology-people-"
                         + Qt.formatDate(new Date(), "yyyy-MM-dd") + ".json"

        s.openPeopleDialog("export")
        let dialog = findChild(s, "peopleDialogLoader").item.dialog
        tryCompare(dialog, "visible", true)
        dialog.currentFolder = folder
        dialog.selectedFolder = folder
        dialog.accept()
        tryCompare(messageSpy, "count", 1)
        compare(messageSpy.signalArguments[0][0], "Saved: " + exported)

        s.openPeopleDialog("import")
        dialog = findChild(s, "peopleDialogLoader").item.dialog
        tryCompare(dialog, "visible", true)
        dialog.currentFolder = folder
        // The export is the one file in the folder: it is picked in the list, as a click does.
        const list = findChild(testCase.Window.window.contentItem, "fileDialogListView")
        tryCompare(list, "count", 1)
        list.currentIndex = -1
        list.currentIndex = 0
        dialog.accept()
        tryCompare(messageSpy, "count", 2)
        compare(messageSpy.signalArguments[1][0], "Imported 2 people (2 replaced).")
        compare(App.store.peopleCount, 2)
    }

    function test_themeToggleTwice() {
        const s = makeShell(900)
        const toggle = findChild(s, "themeToggle")
        mouseClick(toggle)
        verify(!App.dark)
        mouseClick(toggle)
        verify(App.dark)
    }

    function test_languageChoice() {
        const s = makeShell(900)
        App.setLang("hi")
        compare(App.lang, "hi")
        compare(findChild(s, "languageShort").text, "हिं")
        // a tab label the bundled catalog translates follows at once
        s.currentIndex = 2
        compare(findChild(s, "shellTitle").text.indexOf("अंक") >= 0, true)
        App.setLang("xx")
        compare(App.lang, "en")
        compare(findChild(s, "languageShort").text, "EN")
    }

    function test_languageMenu() {
        const s = makeShell(900)
        mouseClick(findChild(s, "languageButton"))
        const menu = findChild(s, "languageMenu")
        tryCompare(menu, "opened", true)
        compare(menu.count, 17)
        let hindi = null
        for (let i = 0; i < menu.count; ++i) {
            if (menu.itemAt(i).objectName === "lang_hi")
                hindi = menu.itemAt(i)
        }
        verify(hindi)
        // Opened at its full size on the first opening, though the entries were only just made.
        verify(menu.height > 17 * hindi.height)
        waitForRendering(hindi)
        mouseClick(hindi)
        compare(App.lang, "hi")
        tryCompare(menu, "opened", false)
        App.setLang("en")
    }
}
