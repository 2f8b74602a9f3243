import QtQuick
import QtQuick.Layouts
import Numerology

// Tab 0: the eight headline numbers, the selected one's meaning and Vedic row, the triangle,
// and the two ways to take the reading out of the app.
TabBody {
    id: screen

    readonly property NumStore store: App.store
    /// The number whose meaning is shown; -1 shows the life path.
    property int selected: -1
    readonly property var reading: Engine.fullReading(store.name, store.dobIso)
    readonly property int shown: selected >= 0 ? selected : reading.lifePath
    readonly property var meaningRow: Engine.meaning(shown)
    readonly property var vedicRow: Engine.vedic(shown)
    readonly property var cores: [
        { label: qsTr("Life Path (Bhagyank)"), value: reading.lifePath, key: "life_path" },
        { label: qsTr("Driver (Mulank)"), value: reading.birthday, key: "birthday" },
        { label: qsTr("Expression (Destiny)"), value: reading.expression, key: "expression" },
        { label: qsTr("Soul Urge (Heart's Desire)"), value: reading.soulUrge, key: "soul_urge" },
        { label: qsTr("Personality"), value: reading.personality, key: "personality" },
        { label: qsTr("Maturity"), value: reading.maturity, key: "maturity" },
        { label: qsTr("Chaldean name number"), value: reading.chaldean, key: "chaldean" },
        { label: qsTr("Personal year ({year})").replace("{year}", reading.year), value: reading.personalYear, key: "personal_year" }
    ]

    objectName: "readingScreen"

    SectionCard {
        objectName: "coreCard"
        title: qsTr("Core numbers")
        icon: "auto_awesome"

        CenteredFlow {
            itemWidth: 86
            spacing: 4
            rowSpacing: 12

            Repeater {
                model: screen.cores

                NumberBadge {
                    required property var modelData

                    objectName: "badge_" + modelData.key
                    width: 86
                    size: 56
                    number: modelData.value
                    label: modelData.label
                    color: modelData.value === screen.shown ? HudTheme.accent : HudTheme.lightAccent
                    opacity: modelData.value === screen.shown ? 1 : 0.82
                    onClicked: screen.selected = modelData.value
                }
            }
        }
    }
    SectionCard {
        objectName: "meaningCard"
        title: screen.meaningRow ? qsTr(screen.meaningRow.title) + "  ·  " + screen.shown
                                 : qsTr("No letters to count") + "  ·  0"
        icon: "menu_book"

        HudText {
            objectName: "essence"
            width: parent.width
            text: screen.meaningRow ? qsTr(screen.meaningRow.essence)
                                    : qsTr("A name without letters A–Z gives 0 for its name numbers. Type the name in Latin letters to read them.")
            color: HudTheme.text
            font.pixelSize: 14
            font.italic: true
            wrapMode: Text.Wrap
        }
        Column {
            visible: screen.meaningRow !== null
            width: parent.width
            spacing: 6

            KV { label: qsTr("Strengths"); value: screen.meaningRow ? qsTr(screen.meaningRow.strengths) : "" }
            KV { label: qsTr("Watch-outs"); value: screen.meaningRow ? qsTr(screen.meaningRow.watch) : "" }
            KV { label: qsTr("Career fit"); value: screen.meaningRow ? qsTr(screen.meaningRow.career) : "" }
            KV { label: qsTr("Lucky colour"); value: screen.meaningRow ? qsTr(screen.meaningRow.color) : "" }
            KV { label: qsTr("Lucky day"); value: screen.meaningRow ? qsTr(screen.meaningRow.day) : "" }
        }
    }
    SectionCard {
        objectName: "vedicCard"
        title: qsTr("Vedic associations")
        icon: "wb_sunny"

        HudText {
            objectName: "noPlanetText"
            visible: screen.vedicRow === null
            width: parent.width
            // Set only when shown: hidden text is still shaped, at a size nothing else uses.
            text: screen.vedicRow === null ? qsTr("No planet rules 0: there is no Vedic row for it.") : ""
            color: HudTheme.muted
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
        Column {
            visible: screen.vedicRow !== null
            width: parent.width
            spacing: 6

            KV { objectName: "rulingPlanet"; label: qsTr("Ruling planet"); value: screen.vedicRow ? qsTr(screen.vedicRow.planet) : ""; strong: true }
            KV { label: qsTr("Gemstone"); value: screen.vedicRow ? qsTr(screen.vedicRow.gem) : "" }
            KV { label: qsTr("Metal"); value: screen.vedicRow ? screen.vedicRow.metal : "" }
            KV { label: qsTr("Deity"); value: screen.vedicRow ? qsTr(screen.vedicRow.deity) : "" }
            KV { label: qsTr("Mantra"); value: screen.vedicRow ? qsTr(screen.vedicRow.mantra) : "" }
            KV { label: qsTr("Friendly numbers"); value: screen.vedicRow ? screen.vedicRow.friendly : "" }
            KV { label: qsTr("Avoid"); value: screen.vedicRow ? screen.vedicRow.avoid : "" }
        }
    }
    FoldSection {
        body: screen
        sourceComponent: TriangulumCard {
            dob: screen.store.dobIso
        }
    }
    FoldSection {
        body: screen
        sourceComponent: Flow {
            spacing: 12

            HudButton {
                objectName: "shareButton"
                iconName: "share"
                text: qsTr("Share reading")
                onClicked: Report.share(screen.store.name, screen.store.dobIso)
            }
            HudButton {
                objectName: "pdfButton"
                outlined: true
                iconName: "picture_as_pdf"
                text: qsTr("Full report PDF")
                onClicked: Report.downloadPdf(screen.store.name, screen.store.dobIso)
            }
        }
    }
    FoldSection {
        body: screen
        sourceComponent: Rectangle {
            implicitHeight: tip.implicitHeight + 24
            radius: HudTheme.radiusCard
            color: HudTheme.alpha(HudTheme.accent, 0.08)

            RowLayout {
                id: tip

                anchors.fill: parent
                anchors.margins: 12
                spacing: 10

                Icon {
                    name: "lightbulb"
                    color: HudTheme.accent
                }
                HudText {
                    Layout.fillWidth: true
                    text: qsTr("Tap any number above to read what it means. Your Life Path is the master theme.")
                    color: HudTheme.text
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
