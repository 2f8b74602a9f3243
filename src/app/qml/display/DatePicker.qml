import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Numerology

// A calendar dialog limited to [firstIso, lastIso]; the date can also be typed as dd/mm/yyyy.
// Its own texts are the toolkit's and stay in English.
HudDialog {
    id: picker

    property string selectedIso
    property string firstIso: "1900-01-01"
    property string lastIso: "2100-01-01"
    property int viewYear: 2000
    property int viewMonth: 1
    property int pickYear: 2000
    property int pickMonth: 1
    property int pickDay: 1

    readonly property var monthNames: ["January", "February", "March", "April", "May", "June", "July",
        "August", "September", "October", "November", "December"]
    readonly property string pickIso: Engine.isoDate(pickYear, pickMonth, pickDay)
    readonly property int firstYear: parseInt(firstIso.slice(0, 4))
    readonly property int lastYear: parseInt(lastIso.slice(0, 4))

    signal picked(string iso)

    function openAt(iso) {
        const start = iso.length > 0 ? iso : "1990-01-01"
        pickYear = parseInt(start.slice(0, 4))
        pickMonth = parseInt(start.slice(5, 7))
        pickDay = parseInt(start.slice(8, 10))
        viewYear = pickYear
        viewMonth = pickMonth
        typed.text = Engine.shownDate(start)
        open()
    }
    function inRange(iso) {
        return iso >= firstIso && iso <= lastIso
    }
    function shiftMonth(delta) {
        let m = viewMonth + delta
        let y = viewYear
        if (m < 1) { m = 12; y -= 1 }
        if (m > 12) { m = 1; y += 1 }
        if (y < firstYear || y > lastYear)
            return
        viewMonth = m
        viewYear = y
    }
    function applyTyped() {
        const m = typed.text.trim().match(/^(\d{1,2})[\/.\-](\d{1,2})[\/.\-](\d{4})$/)
        if (!m)
            return false
        const d = parseInt(m[1]), mo = parseInt(m[2]), y = parseInt(m[3])
        if (!Engine.validDate(y, mo, d) || !inRange(Engine.isoDate(y, mo, d)))
            return false
        pickYear = y; pickMonth = mo; pickDay = d
        viewYear = y; viewMonth = mo
        return true
    }

    objectName: "datePicker"
    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(360, (parent ? parent.width : 360) - 24)
    padding: 16
    onAccepted: picked(pickIso)

    background: Rectangle {
        radius: HudTheme.radiusDialog
        color: HudTheme.surface
        border.color: HudTheme.alpha(HudTheme.primary, 0.35)
    }
    // The toolkit's own button texts, looked up as the toolkit does, on plain-text buttons.
    footer: DialogButtonBox {
        HudButton {
            objectName: "pickerCancel"
            flat: true
            text: qsTranslate("QPlatformTheme", "Cancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        HudButton {
            objectName: "pickerOk"
            flat: true
            text: qsTranslate("QPlatformTheme", "OK")
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }

    contentItem: ColumnLayout {
        spacing: 10

        HudText {
            objectName: "pickedDate"
            text: picker.pickDay + " " + picker.monthNames[picker.pickMonth - 1] + " " + picker.pickYear
            color: HudTheme.text
            font.pixelSize: 22
            font.bold: true
        }
        HudTextField {
            id: typed

            objectName: "typedDate"
            Layout.fillWidth: true
            hint: "dd/mm/yyyy"
            inputMethodHints: Qt.ImhDate
            color: acceptableInput || text.length === 0 ? HudTheme.text : HudTheme.bad
            onTextEdited: picker.applyTyped()
            onAccepted: if (picker.applyTyped()) picker.accept()
        }
        RowLayout {
            Layout.fillWidth: true

            IconButton {
                objectName: "previousMonth"
                iconName: "chevron_left"
                tip: "Previous month"
                onClicked: picker.shiftMonth(-1)
            }
            ComboBox {
                objectName: "monthBox"
                Layout.fillWidth: true
                model: picker.monthNames
                currentIndex: picker.viewMonth - 1
                onActivated: index => picker.viewMonth = index + 1
            }
            SpinBox {
                objectName: "yearBox"
                editable: true
                from: picker.firstYear
                to: picker.lastYear
                value: picker.viewYear
                textFromValue: (v, locale) => String(v)
                valueFromText: (t, locale) => parseInt(t)
                onValueModified: picker.viewYear = value
                Layout.preferredWidth: 140
            }
            IconButton {
                objectName: "nextMonth"
                iconName: "chevron_right"
                tip: "Next month"
                onClicked: picker.shiftMonth(1)
            }
        }
        GridLayout {
            id: grid

            readonly property int lead: Engine.dayOfWeek(picker.viewYear, picker.viewMonth, 1) % 7
            readonly property int days: Engine.daysInMonth(picker.viewYear, picker.viewMonth)

            Layout.fillWidth: true
            columns: 7
            rowSpacing: 2
            columnSpacing: 2

            Repeater {
                model: ["S", "M", "T", "W", "T", "F", "S"]

                HudText {
                    required property string modelData

                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    color: HudTheme.muted
                    font.pixelSize: 12
                }
            }
            Repeater {
                model: 42

                Rectangle {
                    id: cell

                    required property int index
                    readonly property int day: index - grid.lead + 1
                    readonly property bool inMonth: day >= 1 && day <= grid.days
                    readonly property string iso: inMonth ? Engine.isoDate(picker.viewYear, picker.viewMonth, day) : ""
                    readonly property bool allowed: inMonth && picker.inRange(iso)
                    readonly property bool chosen: iso === picker.pickIso

                    objectName: inMonth ? "day" + day : ""
                    Layout.fillWidth: true
                    Layout.preferredHeight: 36
                    radius: 18
                    color: chosen ? HudTheme.primary : (dayMouse.containsMouse && allowed ? HudTheme.alpha(HudTheme.primary, 0.15) : "transparent")
                    visible: inMonth

                    HudText {
                        anchors.centerIn: parent
                        text: cell.day
                        color: cell.chosen ? HudTheme.textOnPrimary : (cell.allowed ? HudTheme.text : HudTheme.alpha(HudTheme.muted, 0.5))
                        font.pixelSize: 14
                    }
                    MouseArea {
                        id: dayMouse

                        anchors.fill: parent
                        hoverEnabled: true
                        enabled: cell.allowed
                        onClicked: {
                            picker.pickYear = picker.viewYear
                            picker.pickMonth = picker.viewMonth
                            picker.pickDay = cell.day
                            typed.text = Engine.shownDate(picker.pickIso)
                        }
                    }
                }
            }
        }
    }
}
