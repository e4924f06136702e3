// SPDX-License-Identifier: GPL-3.0-or-later
// The client area's picture on a canvas: the cream ground, the Earth, the
// Sun and the Moon, the logo, and the trail dots over them, each drawn from
// the image the desktop's own painter made of it, at a pixel ratio of 1 or
// 2, on whole device pixels, so the canvas holds the desktop's very pixels.
import assets from 'selvaro-assets';
import type { Body, Dot, Mark } from './core';

export const Cream = '#fffbf0';

export interface Rect {
    left: number;
    top: number;
    width: number;
    height: number;
}
// Image1's place, kept when the window is resized.
const LogoLeft = 750;
const LogoTop = 495;

type Sprites = { [name: string]: HTMLImageElement };

// A picture with partly clear pixels, as the desktop's painter made it:
// premultiplied colours and alpha, each four bytes a pixel as a canvas has
// them.
interface Translucent {
    width: number;
    height: number;
    color: Uint8ClampedArray;
    alpha: Uint8ClampedArray;
}

// The phase marks' pictures in one language: the four marks and the legend
// with and without its note, at each pixel ratio.
interface PhasePictures {
    marks: { [ratio: string]: Translucent[] };
    legends: { [state: string]: { width: number; height: number; [ratio: string]: Translucent | number } };
}

type PhaseSources = {
    marks: { [ratio: string]: { color: string; alpha: string }[] };
    legends: { [state: string]: { width: number; height: number } & { [ratio: string]: { color: string; alpha: string } } };
};

function pixelsOf(address: string): Promise<{ width: number; height: number; data: Uint8ClampedArray }> {
    return new Promise((resolve, reject) => {
        const image = new Image();
        image.onload = () => {
            const c = document.createElement('canvas');
            c.width = image.width;
            c.height = image.height;
            const ctx = c.getContext('2d', { willReadFrequently: true })!;
            ctx.drawImage(image, 0, 0);
            resolve({ width: image.width, height: image.height, data: ctx.getImageData(0, 0, image.width, image.height).data });
        };
        image.onerror = () => reject(new Error('phase picture'));
        image.src = address;
    });
}

async function translucent(source: { color: string; alpha: string }): Promise<Translucent> {
    const [color, alpha] = await Promise.all([pixelsOf(source.color), pixelsOf(source.alpha)]);
    return { width: color.width, height: color.height, color: color.data, alpha: alpha.data };
}

export async function loadPhasePictures(sources: PhaseSources): Promise<PhasePictures> {
    const marks: PhasePictures['marks'] = {};
    for (const [ratio, list] of Object.entries(sources.marks))
        marks[ratio] = await Promise.all(list.map(translucent));
    const legends: PhasePictures['legends'] = {};
    for (const [state, legend] of Object.entries(sources.legends)) {
        const pictures: PhasePictures['legends'][string] = { width: legend.width, height: legend.height };
        for (const [key, value] of Object.entries(legend))
            if (typeof value === 'object')
                pictures[key] = await translucent(value);
        legends[state] = pictures;
    }
    return { marks, legends };
}

// Qt's product of a colour channel and an alpha, each of 8 bits, as its
// raster engine works it out.
function byteMul(x: number, a: number): number {
    const t = x * a;
    return ((t + (t >> 8) + 0x80) >> 8) & 0xff;
}
// The frame of a phase mark about its centre.
const MarkReach = 6;

function loadSprites(ratio: number): Promise<Sprites> {
    const names = assets[String(ratio)];
    return Promise.all(
        Object.entries(names).map(
            ([name, address]) =>
                new Promise<[string, HTMLImageElement]>((resolve, reject) => {
                    const image = new Image();
                    image.onload = () => resolve([name, image]);
                    image.onerror = () => reject(new Error(name));
                    image.src = address;
                }),
        ),
    ).then((entries) => Object.fromEntries(entries));
}

export class Picture {
    readonly canvas: HTMLCanvasElement;
    private context: CanvasRenderingContext2D;
    // The dots, drawn once when they are made, in their order.
    private dots: HTMLCanvasElement;
    private dotsContext: CanvasRenderingContext2D;
    private ratio = 1;
    private sprites: { [ratio: number]: Sprites } = {};
    // The phase marks over the picture, and their legend; none until the
    // pictures are there.
    private phases: PhasePictures | null = null;
    private marks: Mark[] = [];
    private legend: { left: number; top: number; state: string } | null = null;

    private constructor(readonly width: number, readonly height: number) {
        this.canvas = document.createElement('canvas');
        this.context = this.canvas.getContext('2d', { alpha: false })!;
        this.dots = document.createElement('canvas');
        this.dotsContext = this.dots.getContext('2d')!;
    }

    static async create(width: number, height: number): Promise<Picture> {
        const p = new Picture(width, height);
        const [one, two] = await Promise.all([loadSprites(1), loadSprites(2)]);
        p.sprites = { 1: one, 2: two };
        p.setRatio(1);
        return p;
    }

    devicePixelRatio(): number {
        return this.ratio;
    }

    // The screen's ratio, as the nearest one the sprites are made for.
    static ratioFor(screenRatio: number): number {
        return screenRatio >= 1.5 ? 2 : 1;
    }

    // A new ratio draws the dots afresh.
    setRatio(ratio: number, allDots: Dot[] = []): void {
        this.ratio = ratio;
        for (const c of [this.canvas, this.dots]) {
            c.width = this.width * ratio;
            c.height = this.height * ratio;
        }
        this.canvas.style.width = `${this.width}px`;
        this.canvas.style.height = `${this.height}px`;
        for (const ctx of [this.context, this.dotsContext])
            ctx.imageSmoothingEnabled = false;
        this.clearDots();
        this.addDots(allDots);
    }

    clearDots(): void {
        this.dotsContext.clearRect(0, 0, this.dots.width, this.dots.height);
    }

    addDots(dots: Dot[]): void {
        const s = this.sprites[this.ratio];
        for (const d of dots)
            this.dotsContext.drawImage(s[`dot${d.color}`], d.left * this.ratio, d.top * this.ratio);
    }

    // New dots straight onto the picture, above everything as they are: no
    // part of it need be drawn again for them.
    paintDots(dots: Dot[]): void {
        const s = this.sprites[this.ratio];
        for (const d of dots)
            this.context.drawImage(s[`dot${d.color}`], d.left * this.ratio, d.top * this.ratio);
    }

    // The whole picture, or only the rectangles given (logical pixels): a
    // frame at 1 ms changes the two moving bodies' places and their new
    // dots, a small part of the canvas. Each rectangle is drawn with
    // operations no larger than itself, as the browser redraws and composites
    // what an operation covers: the whole canvas drawn each frame cost half
    // as much again as a bare page's frame.
    paint(bodies: Body[], damage?: Rect[]): void {
        if (!damage) {
            this.paintRect(bodies, { left: 0, top: 0, width: this.width, height: this.height });
            return;
        }
        for (const d of damage)
            this.paintRect(bodies, d);
    }

    // The marks and the legend are shown with the pictures given, or not at
    // all with null.
    setPhases(pictures: PhasePictures | null, marks: Mark[] = []): void {
        this.phases = pictures;
        this.marks = marks.slice();
    }

    phasesShown(): boolean {
        return this.phases !== null;
    }

    // The legend at the client area's top right, with the note while the
    // Moon's trail is off.
    setLegend(clientWidth: number, trailOn: boolean): void {
        if (!this.phases)
            return;
        const state = trailOn ? 'on' : 'off';
        this.legend = { left: clientWidth - 10 - this.phases.legends[state].width, top: 10, state };
    }

    legendRect(): Rect | null {
        if (!this.phases || !this.legend)
            return null;
        const l = this.phases.legends[this.legend.state];
        return { left: this.legend.left, top: this.legend.top, width: l.width, height: l.height };
    }

    // New marks, and where they lie.
    addMarks(marks: Mark[]): Rect[] {
        if (!this.phases)
            return [];
        const rects: Rect[] = [];
        for (const m of marks) {
            this.marks.push(m);
            const left = Math.floor(m.x - MarkReach), top = Math.floor(m.y - MarkReach);
            rects.push({ left, top, width: Math.ceil(m.x + MarkReach) - left, height: Math.ceil(m.y + MarkReach) - top });
        }
        return rects;
    }

    clearMarks(): void {
        this.marks = [];
    }

    // Each picture on the device pixel nearest its corner, as the window
    // places it, blended over what is drawn within the device rectangle
    // with the window's own arithmetic: a canvas's blending rounds
    // otherwise.
    private paintPhases(x0: number, y0: number, x1: number, y1: number): void {
        if (!this.phases)
            return;
        const r = this.ratio;
        const key = String(r);
        const items: [number, number, Translucent][] = this.marks.map((m) => [
            Math.floor((m.x - MarkReach) * r + 0.5),
            Math.floor((m.y - MarkReach) * r + 0.5),
            this.phases!.marks[key][m.phase],
        ]);
        if (this.legend) {
            const l = this.legend;
            items.push([Math.floor(l.left * r + 0.5), Math.floor(l.top * r + 0.5), this.phases.legends[l.state][key] as Translucent]);
        }
        for (const [x, y, picture] of items) {
            const left = Math.max(x0, x), top = Math.max(y0, y);
            const right = Math.min(x1, x + picture.width), bottom = Math.min(y1, y + picture.height);
            if (right <= left || bottom <= top)
                continue;
            const w = right - left, h = bottom - top;
            const under = this.context.getImageData(left, top, w, h);
            const d = under.data;
            for (let row = 0; row < h; ++row) {
                for (let col = 0; col < w; ++col) {
                    const s = ((top - y + row) * picture.width + (left - x + col)) * 4;
                    const a = picture.alpha[s];
                    if (a === 0)
                        continue;
                    const i = (row * w + col) * 4;
                    for (let c = 0; c < 3; ++c)
                        d[i + c] = a === 255 ? picture.color[s + c] : picture.color[s + c] + byteMul(d[i + c], 255 - a);
                }
            }
            this.context.putImageData(under, left, top);
        }
    }

    private paintRect(bodies: Body[], d: Rect): void {
        const r = this.ratio;
        const s = this.sprites[r];
        const ctx = this.context;
        const left = Math.max(0, d.left), top = Math.max(0, d.top);
        const right = Math.min(this.width, d.left + d.width), bottom = Math.min(this.height, d.top + d.height);
        if (right <= left || bottom <= top)
            return;
        ctx.fillStyle = Cream;
        ctx.fillRect(left * r, top * r, (right - left) * r, (bottom - top) * r);
        // The part of an image at (x, y) that lies in the rectangle.
        const part = (image: CanvasImageSource, x: number, y: number, w: number, h: number) => {
            const l = Math.max(left, x), t = Math.max(top, y);
            const w2 = Math.min(right, x + w) - l, h2 = Math.min(bottom, y + h) - t;
            if (w2 > 0 && h2 > 0)
                ctx.drawImage(image, (l - x) * r, (t - y) * r, w2 * r, h2 * r, l * r, t * r, w2 * r, h2 * r);
        };
        const names = ['erde', 'sonne', 'mond'];
        bodies.forEach((b, i) => {
            if (b.visible)
                part(s[names[i]], b.left, b.top, b.width, b.height);
        });
        part(s.logo, LogoLeft, LogoTop, 30, 30);
        part(this.dots, 0, 0, this.width, this.height);
        this.paintPhases(left * r, top * r, right * r, bottom * r);
    }
}
