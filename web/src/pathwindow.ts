// SPDX-License-Identifier: GPL-3.0-or-later
// "Mondbahn bei jedem Abstand": the Earth's circle and the Moon's path about
// the Sun for one year, for a Moon distance chosen on a slider between the
// program's own (0.30 of the Earth's distance) and the true one (0.0026), on
// a logarithmic scale, with the path near the Earth magnified in an inset,
// as the desktop's window shows it. The path is the scene's, from the core;
// the window works from the model's rates alone and never touches the scene.
import type { Core, PathRatios, Point } from './core';
import { Cream } from './picture';
import { arg, tr } from './texts';

export const SliderSteps = 1000;
// Samples a step: 2,160 points a year, 180 to each loop at 0.30; and the
// stretch in the inset.
const SamplesPerStep = 6;
const InsetSamples = 600;

const EarthColor = 'rgb(0, 0, 255)';
const MoonColor = 'rgb(255, 128, 0)';
const SunColor = 'rgb(255, 200, 0)';
const Grey = 'rgb(128, 128, 128)';

// The slider's position for a ratio and the ratio at a position, as the
// desktop's: the positions nearest the program's ratio, the two thresholds
// and the true ratio give exactly those.
export function position(r: PathRatios, ratio: number): number {
    const exact = (Math.log(ratio / r.program) / Math.log(r.true / r.program)) * SliderSteps;
    return Math.min(Math.max(Math.round(exact), 0), SliderSteps);
}

export function ratioAt(r: PathRatios, at: number): number {
    for (const exact of [r.program, r.cusp, r.convex, r.true])
        if (at === position(r, exact))
            return exact;
    const fraction = Math.min(Math.max(at, 0), SliderSteps) / SliderSteps;
    return r.program * Math.pow(r.true / r.program, fraction);
}

const ShapeNames = ['Bahn mit Schleifen', 'Bahn mit Spitzen', 'Bahn mit Wellen', 'Bahn überall zur Sonne hin gekrümmt'];

function make<K extends keyof HTMLElementTagNameMap>(tag: K, attributes: { [name: string]: string }, children: (Node | string)[] = []) {
    const e = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes))
        e.setAttribute(name, value);
    e.append(...children);
    return e;
}

export class PathWindow {
    readonly dialog: HTMLDialogElement;
    private readonly ratios: PathRatios;
    private readonly canvas: HTMLCanvasElement;
    private readonly slider: HTMLInputElement;
    private readonly shapeLabel: HTMLParagraphElement;
    private ratio: number;

    constructor(private readonly core: Core, closeText: string) {
        this.ratios = core.pathRatios();
        this.ratio = this.ratios.program;
        this.canvas = make('canvas', { id: 'PathView', role: 'img', 'aria-labelledby': 'ShapeLabel' });
        this.slider = make('input', {
            type: 'range',
            id: 'MondabstandSlider',
            min: '0',
            max: String(SliderSteps),
            step: '1',
            value: '0',
            'aria-label': tr('Abstand des Mondes'),
            title: tr('Abstand des Mondes von der Erde, als Teil des Abstands der Erde von der Sonne'),
        });
        // Where the thresholds and the true ratio lie on the slider.
        const scale = make('div', { class: 'ratioscale', id: 'RatioScale' });
        for (const [ratio, label] of [
            [this.ratios.cusp, '1/13'],
            [this.ratios.convex, '1/169'],
            [this.ratios.true, tr('Wirklichkeit')],
        ] as [number, string][]) {
            const mark = make('span', {}, [label]);
            mark.style.left = `${(position(this.ratios, ratio) / SliderSteps) * 100}%`;
            scale.append(mark);
        }
        this.shapeLabel = make('p', { id: 'ShapeLabel' });
        const text = make('p', { id: 'ExplanationLabel' }, [
            tr(
                'Im Programm ist der Mond 0,30-mal so weit von der Erde entfernt wie die Erde von der Sonne. In ' +
                    'Wirklichkeit sind es 384 400 km zu 149,6 Mio. km, nur 0,0026-mal so weit: Das Programm zeigt den ' +
                    'Abstand über hundertmal zu groß. Nur deshalb macht die Mondbahn um die Sonne Schleifen.\n\n' +
                    'In Wirklichkeit zieht die Sonne den Mond etwa doppelt so stark an wie die Erde. Darum ist seine ' +
                    'Bahn überall zur Sonne hin gekrümmt, wie die Bahn der Erde, nur ein wenig gewellt.\n\n' +
                    '1/13 und 1/169: Im Modelljahr läuft der Mond 13-mal um die Erde, während die Erde einmal um die ' +
                    'Sonne läuft. Bleibt es bei 13 Runden, so macht die Bahn Schleifen, solange der Mond mehr als 1/13 ' +
                    'des Abstands Sonne–Erde von der Erde entfernt ist: Dann läuft er außen zeitweise rückwärts. Bei ' +
                    'genau 1/13 hat sie Spitzen, darunter Wellen. Unter 1/169 (169 = 13 × 13) ist sie überall zur Sonne ' +
                    'hin gekrümmt.',
            ),
        ]);
        const close = make('button', { class: 'button' }, [closeText]);
        this.dialog = make('dialog', { id: 'PathWindow', class: 'pathwindow', 'aria-labelledby': 'PathTitle' }, [
            make('h2', { id: 'PathTitle' }, [tr('Mondbahn bei jedem Abstand')]),
            this.canvas,
            make('div', { class: 'slider' }, [this.slider, scale]),
            this.shapeLabel,
            text,
            close,
        ]);
        close.addEventListener('click', () => this.dialog.close());
        this.slider.addEventListener('input', () => this.setPosition(Number(this.slider.value)));
    }

    show(): void {
        if (!this.dialog.open)
            this.dialog.showModal();
        this.setPosition(Number(this.slider.value));
        this.slider.focus();
    }

    private setPosition(at: number): void {
        this.ratio = ratioAt(this.ratios, at);
        // Two decimals for the program's 0,30, two digits for the small ones.
        const format = this.ratio >= 0.1 ? { minimumFractionDigits: 2, maximumFractionDigits: 2 } : { maximumSignificantDigits: 2 };
        const number = new Intl.NumberFormat(document.documentElement.lang, format).format(this.ratio);
        this.shapeLabel.textContent = arg(tr('Abstand Erde–Mond = %1 × Abstand Sonne–Erde: %2'), number, tr(ShapeNames[this.core.pathShape(this.ratio)]));
        this.paint();
    }

    // At the screen's pixels, so the lines stay fine on a board or a tablet.
    private paint(): void {
        const w = this.canvas.clientWidth || 624, h = this.canvas.clientHeight || 480;
        const dpr = window.devicePixelRatio || 1;
        this.canvas.width = Math.round(w * dpr);
        this.canvas.height = Math.round(h * dpr);
        const p = this.canvas.getContext('2d')!;
        p.scale(dpr, dpr);
        p.fillStyle = Cream;
        p.fillRect(0, 0, w, h);
        const area = { left: 8, top: 8, width: w - 16, height: h - 16 };
        if (area.width < 4 || area.height < 4)
            return;
        const ratio = this.ratio;

        // The whole year, the Sun in the middle.
        const sun = { x: area.left + area.width / 2, y: area.top + area.height / 2 };
        const scale = Math.min(area.width, area.height) / 2 / (1 + ratio);
        p.strokeStyle = EarthColor;
        p.lineWidth = 2;
        p.beginPath();
        p.arc(sun.x, sun.y, scale, 0, 2 * Math.PI);
        p.stroke();
        drawPath(p, this.core.pathYear(ratio, SamplesPerStep), sun, scale, { x: 0, y: 0 });
        p.fillStyle = SunColor;
        p.beginPath();
        p.arc(sun.x, sun.y, 6, 0, 2 * Math.PI);
        p.fill();

        // The inset: a square in the lower right, showing the neighbourhood
        // of the Earth at the first new moon, magnified so that the Moon's
        // distance is a fifth of it. Needed only where the whole picture
        // shows the Moon's distance smaller than that.
        const side = Math.min(area.width, area.height) * 0.4;
        const insetScale = side / (5 * ratio);
        if (side < 24 || insetScale <= scale)
            return;
        const inset = { left: area.left + area.width - side, top: area.top + area.height - side };
        const earthThere = this.core.pathEarth(this.ratios.firstNewMoon);
        // Where the inset looks, marked on the whole picture.
        const reach = (side / 2 / insetScale) * scale;
        const there = toScreen(earthThere, sun, scale, { x: 0, y: 0 });
        p.strokeStyle = Grey;
        p.lineWidth = 1;
        p.setLineDash([4, 2]);
        p.strokeRect(there.x - reach, there.y - reach, 2 * reach, 2 * reach);
        p.setLineDash([]);

        // Only the stretch of time that passes through the inset, finely.
        const near = this.core.pathNearFirstNewMoon(ratio, InsetSamples);
        const centre = { x: inset.left + side / 2, y: inset.top + side / 2 };
        p.save();
        p.fillStyle = Cream;
        p.fillRect(inset.left, inset.top, side, side);
        p.strokeRect(inset.left, inset.top, side, side);
        p.beginPath();
        p.rect(inset.left + 1, inset.top + 1, side - 2, side - 2);
        p.clip();
        p.strokeStyle = EarthColor;
        p.lineWidth = 2;
        polyline(p, near.earth.map((e) => toScreen(e, centre, insetScale, earthThere)));
        drawPath(p, near.moon, centre, insetScale, earthThere);
        p.fillStyle = EarthColor;
        p.beginPath();
        p.arc(centre.x, centre.y, 4, 0, 2 * Math.PI);
        p.fill();
        p.restore();
    }
}

// y up in the model, down on the screen.
function toScreen(point: Point, centre: Point, scale: number, origin: Point): Point {
    return { x: centre.x + (point.x - origin.x) * scale, y: centre.y + (origin.y - point.y) * scale };
}

function polyline(p: CanvasRenderingContext2D, points: Point[]): void {
    p.beginPath();
    points.forEach((q, i) => (i ? p.lineTo(q.x, q.y) : p.moveTo(q.x, q.y)));
    p.stroke();
}

// The Moon's path as the desktop draws it: two thin lines side by side.
function drawPath(p: CanvasRenderingContext2D, points: Point[], centre: Point, scale: number, origin: Point): void {
    p.strokeStyle = MoonColor;
    p.lineWidth = 1;
    const line = points.map((q) => toScreen(q, centre, scale, origin));
    polyline(p, line);
    polyline(p, line.map((q) => ({ x: q.x + 0.6, y: q.y + 0.6 })));
}
