import QtQuick
import QtTest
import Numerology

TestCase {
    id: testCase

    name: "DisplayPieces"
    when: windowShown
    visible: true
    width: 400
    height: 400

    Component { id: ring; ScoreRing {} }
    Component { id: badge; NumberBadge {} }
    Component { id: progress; ProgressRow { width: 200 } }
    Component { id: chip; BandChip {} }

    function test_bandColor_data() {
        return [
            { tag: "Favourable", band: Band.Favourable, expected: HudTheme.good },
            { tag: "Excellent", band: Band.Excellent, expected: HudTheme.good },
            { tag: "Strong", band: Band.Strong, expected: HudTheme.good },
            { tag: "Caution", band: Band.Caution, expected: HudTheme.bad },
            { tag: "Challenging", band: Band.Challenging, expected: HudTheme.bad },
            { tag: "Neutral", band: Band.Neutral, expected: HudTheme.mixed },
            { tag: "Workable", band: Band.Workable, expected: HudTheme.mixed }
        ]
    }
    function test_bandColor(data) {
        compare(HudTheme.bandColor(data.band), data.expected)
    }

    function test_capitalise() {
        compare(HudTheme.capitalise("strong"), "Strong")
        compare(HudTheme.capitalise(""), "")
        compare(HudTheme.capitalise("a b"), "A b")
    }

    function test_scoreRing_data() {
        return [
            { score: 100, color: HudTheme.good },
            { score: 80, color: HudTheme.good },
            { score: 79, color: HudTheme.mixed },
            { score: 50, color: HudTheme.mixed },
            { score: 49, color: HudTheme.bad },
            { score: 0, color: HudTheme.bad }
        ]
    }
    function test_scoreRing(data) {
        const r = createTemporaryObject(ring, testCase, { score: data.score })
        compare(r.ringColor, data.color)
        compare(findChild(r, "scoreText").text, data.score + "%")
        compare(r.width, 84)
    }

    function test_badgeSizes() {
        const small = createTemporaryObject(badge, testCase, { number: 7, size: 44 })
        compare(small.borderWidth, 1.5)
        compare(small.glowIntensity, 0.6)
        const large = createTemporaryObject(badge, testCase, { number: 7, size: 56 })
        compare(large.borderWidth, 2)
        compare(large.glowIntensity, 0.9)
        compare(findChild(large, "badgeNumber").text, "7")
        verify(!findChild(large, "badgeLabel").visible)
        const labelled = createTemporaryObject(badge, testCase, { number: 11, label: "Driver (Mulank)" })
        verify(findChild(labelled, "badgeLabel").visible)
        compare(labelled.implicitWidth, 56 + 24)
    }

    function test_progress_data() {
        return [
            { value: 0.5, fill: 100 },
            { value: 1.3, fill: 200 },
            { value: -0.4, fill: 0 },
            { value: NaN, fill: 0 }
        ]
    }
    function test_progress(data) {
        const p = createTemporaryObject(progress, testCase, { value: data.value })
        compare(findChild(p, "progressFill").width, data.fill)
    }

    function test_bandChipShowsTheWord_data() {
        return [
            { tag: "Favourable", band: Band.Favourable, text: "Favourable", color: HudTheme.good },
            { tag: "Neutral", band: Band.Neutral, text: "Neutral", color: HudTheme.mixed },
            { tag: "Caution", band: Band.Caution, text: "Caution", color: HudTheme.bad },
            { tag: "Excellent", band: Band.Excellent, text: "Excellent", color: HudTheme.good },
            { tag: "Strong", band: Band.Strong, text: "Strong", color: HudTheme.good },
            { tag: "Workable", band: Band.Workable, text: "Workable", color: HudTheme.mixed },
            { tag: "Challenging", band: Band.Challenging, text: "Challenging", color: HudTheme.bad }
        ]
    }
    function test_bandChipShowsTheWord(data) {
        const c = createTemporaryObject(chip, testCase, { band: data.band })
        compare(findChild(c, "bandText").text, data.text)
        compare(c.bandColor, data.color)
    }
}
