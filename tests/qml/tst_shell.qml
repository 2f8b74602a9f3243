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

    SignalSpy { id: editSpy; target: App; signalName: "editPersonRequested" }
    SignalSpy { id: shellSpy }

    function test_tabKeys() {
        const s = makeShell(900)
        for (let i = 8; i >= 1; --i) {
            keyClick(Qt.Key_0 + i, Qt.ControlModifier)
            compare(s.currentIndex, i - 1, "Ctrl+" + i)
        }
    }

    // Each key asks for what its entry in the shortcuts list says.
    function test_keysAskForTheirPanels_data() {
        return [
            { tag: "Ctrl+N", key: Qt.Key_N, mods: Qt.ControlModifier, signal: "newPerson" },
            { tag: "Ctrl+E", key: Qt.Key_E, mods: Qt.ControlModifier, signal: "edit" },
            { tag: "F1", key: Qt.Key_F1, mods: Qt.NoModifier, signal: "openHelp" }
        ]
    }
    function test_keysAskForTheirPanels(data) {
        const s = makeShell(900)
        shellSpy.signalName = ""
        shellSpy.target = data.signal === "edit" ? App : s
        shellSpy.signalName = data.signal === "edit" ? "editPersonRequested" : data.signal
        shellSpy.clear()
        keyClick(data.key, data.mods)
        compare(shellSpy.count, 1)
    }

    function test_saveKeys() {
        App.store.setActive("Asha", "1987-09-05")
        const s = makeShell(900)
        messageSpy.clear()
        keyClick(Qt.Key_S, Qt.ControlModifier)
        compare(App.store.peopleCount, 1)
        compare(App.store.name, "Asha")
        compare(messageSpy.signalArguments[0][0], "Saved")
        editSpy.clear()
        App.store.setActive("Ravi", "1990-01-02")
        keyClick(Qt.Key_S, Qt.ControlModifier | Qt.ShiftModifier)
        compare(App.store.peopleCount, 2)
        verify(App.store.blank)
        compare(App.store.dobIso, "2000-01-01")
        compare(editSpy.count, 1)
        compare(messageSpy.signalArguments[1][0], "Saved Ravi. Ready for the next person.")
        // Nobody to save: nothing is added and nothing said.
        keyClick(Qt.Key_S, Qt.ControlModifier)
        compare(App.store.peopleCount, 2)
        compare(messageSpy.count, 2)
    }

    function test_findKeyOpensThePickerWithItsFilterFocused() {
        const s = makeShell(900)
        keyClick(Qt.Key_F, Qt.ControlModifier)
        const none = findChild(s, "findPeoplePicker")
        verify(!none || !none.opened, "nobody saved yet")
        App.store.setActive("Asha", "1987-09-05")
        App.store.savePerson()
        App.store.setActive("Ravi", "1990-01-02")
        s.currentIndex = 7
        keyClick(Qt.Key_F, Qt.ControlModifier)
        const picker = findChild(s, "findPeoplePicker")
        verify(picker)
        tryCompare(picker, "opened", true)
        const filter = findChild(picker.contentItem, "peopleFilter")
        tryCompare(filter, "activeFocus", true)
        // The field takes the letters, and a select-all stays the field's own.
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_S)
        compare(filter.text, "as")
        keyClick(Qt.Key_A, Qt.ControlModifier)
        compare(filter.selectedText, "as")
        keyClick(Qt.Key_Escape)
        tryCompare(picker, "opened", false)
        compare(App.store.name, "Ravi")
    }

    function test_copyKey() {
        const s = makeShell(900)
        messageSpy.clear()
        keyClick(Qt.Key_C, Qt.ControlModifier | Qt.ShiftModifier)
        compare(messageSpy.count, 1)
        compare(messageSpy.signalArguments[0][0], "Copied")
        App.store.setActive("", App.store.dobIso)
        keyClick(Qt.Key_C, Qt.ControlModifier | Qt.ShiftModifier)
        compare(messageSpy.count, 1)
    }

    function test_shortcutsDialog() {
        const s = makeShell(360)
        mouseClick(findChild(s, "overflowButton"))
        const item = findChild(s, "shortcutsItem")
        tryCompare(item, "visible", true)
        compare(item.text, "Keyboard shortcuts")
        mouseClick(item)
        const dialog = findChild(s, "shortcutsDialog")
        tryCompare(dialog, "opened", true)
        compare(s.shortcutRows.length, 12)
        verify(dialog.width <= 360)
        // Escape closes it and changes nothing else.
        keyClick(Qt.Key_Escape)
        tryCompare(dialog, "opened", false)
        compare(s.currentIndex, 0)
        compare(App.store.name, "Vira Budar")
    }

    // The objectNames met pressing Tab from the first item until the chain comes round.
    function tabWalk(s) {
        const names = []
        let item = s.nextItemInFocusChain(true)
        const first = item
        item.forceActiveFocus(Qt.TabFocusReason)
        for (let n = 0; n < 200; ++n) {
            names.push(item.objectName)
            keyClick(Qt.Key_Tab)
            item = s.Window.activeFocusItem
            if (item === first)
                break
        }
        return names
    }
    function test_tabOrderFollowsReading_data() {
        return [
            { tag: "reading wide", tab: 0, width: 900, nav: "rail_", first: ["editPersonButton", "shareButton", "pdfButton"] },
            { tag: "reading narrow", tab: 0, width: 400, nav: "bottom_", first: ["editPersonButton", "shareButton", "pdfButton"] },
            { tag: "lo shu", tab: 1, width: 900, nav: "rail_", first: ["editPersonButton"] },
            { tag: "numbers", tab: 2, width: 900, nav: "rail_", first: ["editPersonButton"] },
            { tag: "compatibility", tab: 3, width: 900, nav: "rail_", first: ["editPersonButton"] },
            { tag: "forecast", tab: 4, width: 900, nav: "rail_", first: ["editPersonButton", "previousYear", "nextYear"] },
            { tag: "remedies", tab: 5, width: 900, nav: "rail_", first: ["editPersonButton", "input", "saveAndNextButton"] },
            { tag: "learn", tab: 6, width: 900, nav: "rail_", first: ["editPersonButton"] },
            { tag: "tools", tab: 7, width: 900, nav: "rail_", first: [] },
            { tag: "next person", tab: 1, width: 900, nav: "rail_", blank: true, first: ["editPersonButton", "enterPersonButton"] }
        ]
    }
    function test_tabOrderFollowsReading(data) {
        if (data.blank)
            App.store.setActive("", App.store.dobIso)
        const s = makeShell(data.width)
        s.currentIndex = data.tab
        waitForRendering(s)
        // Parts of a tab below the fold are made after its first frame.
        for (const name of data.first)
            tryVerify(() => findChild(s, name) !== null, 5000, name)
        const names = tabWalk(s)
        // The person bar, then the tab's controls, then the eight tabs, then the app bar.
        const firstNav = names.indexOf(data.nav + "reading")
        const language = names.indexOf("languageButton")
        verify(firstNav > 0, names.join(" "))
        compare(names.slice(firstNav, firstNav + 8),
                ["reading", "loshu", "numbers", "compatibility", "forecast", "remedies", "learn", "tools"].map(j => data.nav + j))
        verify(language > firstNav + 7, names.join(" "))
        compare(names.slice(language, language + 3), ["languageButton", "themeToggle", "overflowButton"])
        let at = -1
        for (const name of data.first) {
            const i = names.indexOf(name)
            verify(i > at && i < firstNav, name + " in " + names.join(" "))
            at = i
        }
        // Enter on a tab opens it.
        findChild(s, data.nav + "forecast").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        compare(s.currentIndex, 4)
    }

    // What a screen reader would say for an item the keyboard can reach.
    function spokenName(item) {
        return item.Accessible.name || ""
    }
    function unnamed(item, out) {
        if (!item.visible)
            return
        if (item.activeFocusOnTab && item.enabled && spokenName(item).trim().length === 0)
            out.push((item.objectName || String(item)) + " in " + String(item.parent))
        for (let i = 0; i < item.children.length; ++i)
            unnamed(item.children[i], out)
    }
    function test_everyControlHasAName_data() {
        const rows = []
        for (let i = 0; i < 8; ++i)
            rows.push({ tag: String(i), tab: i })
        return rows
    }
    function test_everyControlHasAName(data) {
        App.store.setActive("Asha", "1987-09-05")
        App.store.savePerson()
        const s = makeShell(900)
        s.currentIndex = data.tab
        waitForRendering(s)
        const out = []
        unnamed(s, out)
        compare(out, [])
        if (data.tab === 0) {
            const badge = findChild(s, "badge_life_path")
            compare(badge.Accessible.name, "Life Path (Bhagyank): " + badge.number)
        }
    }

    Component { id: gridComponent; LoshuGridView { width: 300 } }

    function test_loshuCellsAreNamed() {
        const grid = createTemporaryObject(gridComponent, testCase, { counts: [0, 1, 0, 0, 2, 0, 0, 0, 0, 3] })
        compare(findChild(grid, "loshuCell1").Accessible.name, "1: present once")
        compare(findChild(grid, "loshuCell4").Accessible.name, "4: present twice")
        compare(findChild(grid, "loshuCell9").Accessible.name, "9: present 3 times")
        compare(findChild(grid, "loshuCell5").Accessible.name, "5: missing")
    }

    Component { id: editorComponent; PersonEditor {} }

    // A whole client from the keyboard: new person, name, date, Use, an identifier on Remedies,
    // save and next, and the editor ready for the one after.
    function test_clientRoundWithoutTheMouse() {
        const s = makeShell(900)
        const editor = createTemporaryObject(editorComponent, testCase)
        s.newPerson.connect(() => editor.openFor(true))
        App.editPersonRequested.connect(editor.openFor)
        try {
            keyClick(Qt.Key_N, Qt.ControlModifier)
            tryCompare(editor, "opened", true)
            const name = findChild(editor.contentItem, "personNameField")
            tryCompare(name, "activeFocus", true)
            compare(name.text, "")
            for (const c of "Asha")
                keyClick(c)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Return)
            // Its keys are the window's again once the sheet has slid away.
            tryCompare(editor, "visible", false)
            compare(App.store.name, "Asha")
            compare(App.store.dobIso, "1990-08-16")

            keyClick(Qt.Key_6, Qt.ControlModifier)
            compare(s.currentIndex, 5)
            waitForRendering(s)
            let focused = null
            for (let n = 0; n < 60; ++n) {
                keyClick(Qt.Key_Tab)
                focused = s.Window.activeFocusItem
                if (focused && focused.objectName === "input")
                    break
            }
            compare(focused.objectName, "input")
            for (const c of "98765")
                keyClick(c)
            compare(App.store.ids.mobile, "98765")

            keyClick(Qt.Key_S, Qt.ControlModifier | Qt.ShiftModifier)
            verify(App.store.blank)
            compare(App.store.peopleCount, 1)
            tryCompare(editor, "opened", true)
            tryCompare(name, "activeFocus", true)
            App.store.loadPersonAt(0)
            compare(App.store.name, "Asha")
            compare(App.store.ids.mobile, "98765")
        } finally {
            App.editPersonRequested.disconnect(editor.openFor)
            editor.close()
            tryCompare(editor, "visible", false)
        }
    }
}
