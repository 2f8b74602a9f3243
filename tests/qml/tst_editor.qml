import QtQuick
import QtQuick.Controls
import QtTest
import Numerology

TestCase {
    id: testCase

    name: "PersonEditor"
    when: windowShown
    visible: true
    width: 800
    height: 700

    Component { id: editorComponent; PersonEditor {} }
    Component { id: barComponent; PersonBar { width: 600 } }

    function init() {
        App.store.resetAll()
    }

    function openEditor() {
        const e = createTemporaryObject(editorComponent, testCase)
        e.openFor()
        tryCompare(e, "opened", true)
        return e
    }

    function test_escapeChangesNothing() {
        const e = openEditor()
        const field = findChild(e.contentItem, "personNameField")
        field.selectAll()
        keyClick(Qt.Key_A)
        e.workingIso = "2001-02-03"
        keyClick(Qt.Key_Escape)
        tryCompare(e, "opened", false)
        compare(App.store.name, "Vira Budar")
        compare(App.store.dobIso, "1990-08-15")
    }

    function test_useTrimsTheName() {
        const e = openEditor()
        const field = findChild(e.contentItem, "personNameField")
        field.selectAll()
        keySequence("Ctrl+A")
        field.text = ""
        for (const c of "  Asha Rani  ")
            keyClick(c)
        e.workingIso = "1987-09-05"
        mouseClick(findChild(e.contentItem, "useButton"))
        tryCompare(e, "opened", false)
        compare(App.store.name, "Asha Rani")
        compare(App.store.dobIso, "1987-09-05")
        compare(App.store.peopleCount, 0)
    }

    function test_saveToListWithBlankNameSavesNothing() {
        const e = openEditor()
        const field = findChild(e.contentItem, "personNameField")
        field.text = ""
        e.workingName = ""
        mouseClick(findChild(e.contentItem, "saveToListButton"))
        tryCompare(e, "opened", false)
        verify(App.store.blank)
        compare(App.store.peopleCount, 0)
    }

    function test_saveToListAddsThePerson() {
        const e = openEditor()
        e.workingName = "Zoe"
        e.workingIso = "1987-11-29"
        mouseClick(findChild(e.contentItem, "saveToListButton"))
        compare(App.store.peopleCount, 1)
        compare(App.store.name, "Zoe")
    }

    // A drag up from the window's bottom edge opens the sheet too; it must show the person now
    // current, not the one it held when it was last open.
    function test_dragOpenShowsTheCurrentPerson() {
        const e = openEditor()
        e.close()
        tryCompare(e, "visible", false)
        App.store.setActiveIso("Asha Rani", "1987-09-05")
        const x = testCase.width / 2
        mousePress(testCase, x, testCase.height - 2)
        for (let y = testCase.height - 12; y >= testCase.height - 420; y -= 24)
            mouseMove(testCase, x, y)
        mouseRelease(testCase, x, testCase.height - 420)
        tryCompare(e, "opened", true)
        compare(findChild(e.contentItem, "personNameField").text, "Asha Rani")
        mouseClick(findChild(e.contentItem, "useButton"))
        tryCompare(e, "opened", false)
        compare(App.store.name, "Asha Rani")
        compare(App.store.dobIso, "1987-09-05")
    }

    function test_personBar() {
        const bar = createTemporaryObject(barComponent, testCase)
        compare(findChild(bar, "personName").text, "Vira Budar")
        compare(findChild(bar, "personBorn").text, "Born 15/08/1990")
        verify(!findChild(bar, "savedPeopleButton").visible)
        App.store.savePerson()
        verify(findChild(bar, "savedPeopleButton").visible)
        App.store.saveAndNext()
        compare(findChild(bar, "personName").text, "Enter a name")
        compare(findChild(bar, "personBorn").text, "Born 01/01/2000")
    }

    function test_editButtonAsksForTheEditor() {
        const bar = createTemporaryObject(barComponent, testCase)
        const spy = createTemporaryObject(spyComponent, testCase)
        mouseClick(findChild(bar, "editPersonButton"))
        compare(spy.count, 1)
    }

    Component {
        id: spyComponent

        SignalSpy {
            target: App
            signalName: "editPersonRequested"
        }
    }

    function test_openedForAPersonWithTheNameSelected_data() {
        return [
            { tag: "edit", blank: false, name: "Vira Budar" },
            { tag: "new", blank: true, name: "" }
        ]
    }
    function test_openedForAPersonWithTheNameSelected(data) {
        App.store.setActive("Vira Budar", "1987-09-05")
        const e = createTemporaryObject(editorComponent, testCase)
        e.openFor(data.blank)
        tryCompare(e, "opened", true)
        const field = findChild(e.contentItem, "personNameField")
        tryCompare(field, "activeFocus", true)
        compare(field.text, data.name)
        compare(field.selectedText, data.name)
        compare(e.workingIso, "1987-09-05")
        // Typing replaces the whole name at once.
        keyClick(Qt.Key_R)
        compare(field.text, "r")
        // Enter goes on to the date, where the arrows step the day and Enter is "Use".
        keyClick(Qt.Key_Return)
        const dob = findChild(e.contentItem, "personDobField")
        verify(dob.activeFocus)
        verify(e.opened)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Down)
        compare(e.workingIso, "1987-09-06")
        compare(App.store.dobIso, "1987-09-05")
        keyClick(Qt.Key_Return)
        tryCompare(e, "opened", false)
        compare(App.store.name, "r")
        compare(App.store.dobIso, "1987-09-06")
    }

    function test_arrowsStepTheDayWithinTheRange_data() {
        return [
            { tag: "month end", iso: "2024-02-28", key: Qt.Key_Up, want: "2024-02-29" },
            { tag: "year start", iso: "2000-01-01", key: Qt.Key_Down, want: "1999-12-31" },
            { tag: "first day", iso: "1900-01-01", key: Qt.Key_Left, want: "1900-01-01" },
            { tag: "last day", iso: "2100-01-01", key: Qt.Key_Right, want: "2100-01-01" }
        ]
    }
    function test_arrowsStepTheDayWithinTheRange(data) {
        const e = openEditor()
        e.workingIso = data.iso
        const dob = findChild(e.contentItem, "personDobField")
        dob.forceActiveFocus()
        keyClick(data.key)
        compare(e.workingIso, data.want)
    }

    // Typed day first, with or without the slashes; a day that does not exist is not taken.
    function test_typedDate_data() {
        return [
            { tag: "digits", keys: "05091987", want: "1987-09-05", shown: "05/09/1987" },
            { tag: "slashes", keys: "5/9/1987", want: "1987-09-05", shown: "05/09/1987" },
            { tag: "leap day", keys: "29022024", want: "2024-02-29", shown: "29/02/2024" },
            { tag: "no such day", keys: "31021990", want: "1990-08-15", shown: "31/02/1990" },
            { tag: "before the range", keys: "31121899", want: "1990-08-15", shown: "31/12/1899" },
            { tag: "corrected", keys: "3102199\b\b\b\b\b\b\b01031990", want: "1990-03-01", shown: "01/03/1990" }
        ]
    }
    function test_typedDate(data) {
        const e = openEditor()
        const dob = findChild(e.contentItem, "personDobField")
        dob.forceActiveFocus()
        for (const c of data.keys) {
            if (c === "\b")
                keyClick(Qt.Key_Backspace)
            else
                keyClick(c)
        }
        compare(e.workingIso, data.want)
        compare(findChild(dob, "dateText").text, data.shown)
        compare(App.store.dobIso, "1990-08-15")
    }
}
