// SPDX-License-Identifier: GPL-3.0-or-later
// The client area's picture on a canvas: the cream ground, the Earth, the
// Sun and the Moon, the logo, the trail dots over them, the phase marks
// with their legend, and the bodies' labels, each drawn from the image the desktop's own painter
// made of it at the picture's pixel ratio (the zoom times the screen's
// ratio of 1 or 2), on whole device pixels where the window puts it, so the
// canvas holds the desktop's very pixels.
import type { Body, Dot, Mark } from './core';
import type { Part } from './lesson';

export const Cream = '#fffbf0';

export interface Rect {
    left: number;
    top: number;
    width: number;
    height: number;
}

// The pictures of one pixel ratio, by name, as data addresses: the bodies
// for each fraction of a device pixel their corner may lie at
// ("erde@0.25x0"), the dots by colour ("dot255") and the logo; a picture
// with partly clear pixels as its colours and its alpha.
export type SpriteSources = { [name: string]: string | { color: string; alpha: string } };

// What the lesson adds, in pictures made at one pixel ratio: the Earth and
// the Moon lit from the Sun's side in place of the plain bodies, and over
// everything the arrow of the sunlight and the inset, each opaque on the
// ground it lies on. At the picture's own ratio they are the window's very
// pixels; at another zoom the nearest ratio's, scaled.
export interface Lesson {
    ratio?: number;
    erde?: HTMLImageElement;
    mond?: HTMLImageElement;
    arrow?: Part[];
    inset?: Part;
}

// Qt's qRound: halves away from zero.
function qRound(x: number): number {
    return x >= 0 ? Math.floor(x + 0.5) : -Math.floor(-x + 0.5);
}

// The key of a pixel ratio, as the desktop's tool writes it.
export function ratioKey(ratio: number): string {
    return String(ratio);
}

type Sprites = { [name: string]: HTMLImageElement | Translucent };

// The bodies of one pixel ratio as a colour scheme other than the screen's
// draws them, and the scheme's ground.
export type SchemeSources = { ground: string; sprites: SpriteSources };

// A picture with partly clear pixels, as the desktop's painter made it:
// premultiplied colours and alpha, each four bytes a pixel as a canvas has
// them.
interface Translucent {
    width: number;
    height: number;
    color: Uint8ClampedArray;
    alpha: Uint8ClampedArray;
    // The PNG the desktop's vector file embeds of it, where it is one.
    svg?: string;
}

// The phase marks' pictures in one language: the four marks and the legend
// with and without its note, at each pixel ratio.
interface PhasePictures {
    marks: { [ratio: string]: Translucent[] };
    legends: { [state: string]: { width: number; height: number; [ratio: string]: Translucent | number } };
}

type Source = { color: string; alpha: string; svg?: string };
type PhaseSources = {
    marks: { [ratio: string]: Source[] };
    legends: { [state: string]: { width: number; height: number } & { [ratio: string]: Source } };
};

// The bodies' labels in one language at one pixel ratio: where each lies
// from its body's corner and its size ([dx, dy, width, height], the
// scene's pixels), and its pale backing and its text apart, for each
// fraction of a device pixel its corner may lie at ("sonne@0.25x0"), each
// from LabelMargin device pixels before the one below the corner.
type LabelPlaces = { [body: string]: [number, number, number, number] };
type LabelSources = { places: LabelPlaces; pictures: { [name: string]: { backing: Source; text: Source } } };
export interface LabelPictures {
    places: LabelPlaces;
    pictures: { [name: string]: { backing: Translucent; text: Translucent } };
}
const LabelMargin = 2;
const BodyNames = ['erde', 'sonne', 'mond'];

export async function loadLabelPictures(sources: LabelSources): Promise<LabelPictures> {
    const pictures: LabelPictures['pictures'] = {};
    await Promise.all(
        Object.entries(sources.pictures).map(async ([name, { backing, text }]) => {
            const [b, t] = await Promise.all([translucent(backing), translucent(text)]);
            pictures[name] = { backing: b, text: t };
        }),
    );
    return { places: sources.places, pictures };
}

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

async function translucent(source: Source): Promise<Translucent> {
    const [color, alpha] = await Promise.all([pixelsOf(source.color), pixelsOf(source.alpha)]);
    return { width: color.width, height: color.height, color: color.data, alpha: alpha.data, svg: source.svg };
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

function loadSprites(names: SpriteSources): Promise<Sprites> {
    return Promise.all(
        Object.entries(names).map(([name, address]) =>
            typeof address === 'object'
                ? translucent(address).then((t): [string, Translucent] => [name, t])
                : new Promise<[string, HTMLImageElement]>((resolve, reject) => {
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
    // The dots, drawn once when they are made, in their order, over the
    // part of the scene the canvas shows.
    private dots: HTMLCanvasElement;
    private dotsContext: CanvasRenderingContext2D;
    // Device pixels to a CSS pixel of the canvas, and to a pixel of the
    // scene: the zoom times the first.
    private screen = 1;
    private ratio = 1;
    // The device pixel of the scene's (0, 0): the window centres the picture
    // when it is zoomed or in full screen.
    private ox = 0;
    private oy = 0;
    private sprites: { [ratio: string]: Promise<Sprites> } = {};
    private loaded: { [ratio: string]: Sprites } = {};
    private shown!: Sprites;
    // The phase marks over the picture, and their legend; none until the
    // pictures are there.
    private phases: PhasePictures | null = null;
    private marks: Mark[] = [];
    private legend: { left: number; top: number; state: string } | null = null;
    // The bodies' labels over everything, at this ratio; none until their
    // pictures are there.
    private labels: LabelPictures | null = null;
    // The colour scheme (0 the screen's, 1 a projector's, 2 print's), and
    // its bodies by scheme and ratio ("1-2") once loaded.
    private scheme = 0;
    private ground = Cream;
    private schemes: { [key: string]: Promise<void> } = {};
    private schemeLoaded: { [key: string]: { ground: string; sprites: Sprites } } = {};
    private lesson: Lesson = {};

    // sources gives a ratio's pictures; those of ratios 1 and 2 are loaded
    // at once, the others when first asked for.
    private constructor(
        private width: number,
        private height: number,
        private readonly logo: { left: number; top: number },
        private readonly sources: (key: string) => Promise<SpriteSources>,
        private readonly schemeSources: (key: string) => Promise<SchemeSources>,
    ) {
        this.canvas = document.createElement('canvas');
        this.context = this.canvas.getContext('2d', { alpha: false })!;
        this.dots = document.createElement('canvas');
        this.dotsContext = this.dots.getContext('2d')!;
    }

    static async create(
        width: number,
        height: number,
        logo: { left: number; top: number },
        sources: (key: string) => Promise<SpriteSources>,
        schemeSources: (key: string) => Promise<SchemeSources>,
    ): Promise<Picture> {
        const p = new Picture(width, height, logo, sources, schemeSources);
        await Promise.all([p.load(1), p.load(2)]);
        p.setRatio(1, 1);
        return p;
    }

    // A ratio's pictures, loaded once.
    load(ratio: number): Promise<Sprites> {
        const key = ratioKey(ratio);
        if (!this.sprites[key]) {
            const loading = this.sources(key)
                .then(loadSprites)
                .then((sprites) => (this.loaded[key] = sprites));
            loading.catch(() => delete this.sprites[key]);
            this.sprites[key] = loading;
        }
        return this.sprites[key];
    }

    // A colour scheme's bodies at a ratio, loaded once; the screen's are
    // the ratio's own.
    loadScheme(scheme: number, ratio: number): Promise<void> {
        if (!scheme)
            return Promise.resolve();
        const key = `${scheme}-${ratioKey(ratio)}`;
        if (!this.schemes[key]) {
            const loading = this.schemeSources(key).then(async (source) => {
                this.schemeLoaded[key] = { ground: source.ground, sprites: await loadSprites(source.sprites) };
            });
            loading.catch(() => delete this.schemes[key]);
            this.schemes[key] = loading;
        }
        return this.schemes[key];
    }

    // A scheme whose bodies loadScheme() has loaded at this ratio.
    setScheme(scheme: number): void {
        this.scheme = scheme;
        this.shown = this.spritesFor(this.ratio);
    }

    groundColor(): string {
        return this.ground;
    }

    private spritesFor(ratio: number): Sprites {
        const key = ratioKey(ratio);
        const scheme = this.scheme ? this.schemeLoaded[`${this.scheme}-${key}`] : undefined;
        this.ground = scheme ? scheme.ground : Cream;
        return scheme ? { ...this.loaded[key], ...scheme.sprites } : this.loaded[key];
    }

    devicePixelRatio(): number {
        return this.screen;
    }

    // Where the scene's (0, 0) lies, in whole CSS pixels; the dots are drawn
    // afresh for it.
    setOffset(x: number, y: number, allDots: Dot[]): void {
        if (Math.round(x * this.screen) === this.ox && Math.round(y * this.screen) === this.oy)
            return;
        this.ox = Math.round(x * this.screen);
        this.oy = Math.round(y * this.screen);
        this.clearDots();
        this.addDots(allDots);
    }

    // The client area's size in CSS pixels, which full screen changes: the
    // picture is drawn afresh at it.
    setSize(width: number, height: number, allDots: Dot[]): void {
        this.width = width;
        this.height = height;
        this.setRatio(this.screen, this.ratio, allDots);
    }

    pictureRatio(): number {
        return this.ratio;
    }

    // The screen's ratio, as the nearest one the sprites are made for.
    static ratioFor(screenRatio: number): number {
        return screenRatio >= 1.5 ? 2 : 1;
    }

    // A new ratio, whose pictures load() has loaded, draws the dots afresh,
    // and the phase marks go until their pictures of that ratio are set.
    setRatio(screen: number, ratio: number, allDots: Dot[] = []): void {
        this.shown = this.spritesFor(ratio);
        if (ratio !== this.ratio) {
            this.phases = null;
            this.labels = null;
        }
        this.ox = Math.round((this.ox / this.screen) * screen);
        this.oy = Math.round((this.oy / this.screen) * screen);
        this.screen = screen;
        this.ratio = ratio;
        for (const c of [this.canvas, this.dots]) {
            c.width = this.width * screen;
            c.height = this.height * screen;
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

    // Each dot where the window's trail layer puts it: on the device pixel
    // nearest its corner.
    private drawDots(ctx: CanvasRenderingContext2D, dots: Dot[]): void {
        const r = this.ratio;
        for (const d of dots)
            ctx.drawImage(this.shown[`dot${d.color}`] as HTMLImageElement, this.ox + qRound(d.left * r), this.oy + qRound(d.top * r));
    }

    addDots(dots: Dot[]): void {
        this.drawDots(this.dotsContext, dots);
    }

    // New dots straight onto the picture, above everything but the lesson's
    // arrow and inset, which are drawn again where a dot falls under them.
    paintDots(dots: Dot[]): void {
        this.drawDots(this.context, dots);
        const over = this.overParts();
        if (!over.length)
            return;
        const r = this.ratio;
        for (const d of dots) {
            const dot = this.shown[`dot${d.color}`] as HTMLImageElement;
            const x = this.ox + qRound(d.left * r), y = this.oy + qRound(d.top * r);
            for (const p of over)
                this.paintPart(p, x, y, x + dot.width, y + dot.height);
        }
    }

    setLesson(lesson: Lesson): void {
        this.lesson = lesson;
    }

    // What lies over everything, in its order.
    private overParts(): Part[] {
        return [...(this.lesson.arrow ?? []), ...(this.lesson.inset ? [this.lesson.inset] : [])];
    }

    // An image of the lesson covering the scene's rectangle, within the
    // device rectangle from (x0, y0) to before (x1, y1).
    private paintLessonImage(image: HTMLImageElement, rect: Rect, x0: number, y0: number, x1: number, y1: number): void {
        const r = this.ratio;
        const ctx = this.context;
        const x = this.ox + Math.floor(rect.left * r), y = this.oy + Math.floor(rect.top * r);
        if (this.lesson.ratio === r) {
            const l = Math.max(x0, x), t = Math.max(y0, y);
            const w = Math.min(x1, x + image.width) - l, h = Math.min(y1, y + image.height) - t;
            if (w > 0 && h > 0)
                ctx.drawImage(image, l - x, t - y, w, h, l, t, w, h);
            return;
        }
        const scale = r / (this.lesson.ratio ?? r);
        ctx.save();
        ctx.beginPath();
        ctx.rect(x0, y0, x1 - x0, y1 - y0);
        ctx.clip();
        ctx.drawImage(image, x, y, image.width * scale, image.height * scale);
        ctx.restore();
    }

    private paintPart(p: Part, x0: number, y0: number, x1: number, y1: number): void {
        this.paintLessonImage(p.image, p, x0, y0, x1, y1);
    }

    // The picture as a copy takes it away: with the line at its bottom edge
    // where the lesson has one.
    taken(note?: Part, noteRatio = 1): HTMLCanvasElement {
        if (!note)
            return this.canvas;
        const c = document.createElement('canvas');
        c.width = this.canvas.width;
        c.height = this.canvas.height;
        const ctx = c.getContext('2d', { alpha: false })!;
        ctx.imageSmoothingEnabled = false;
        ctx.drawImage(this.canvas, 0, 0);
        // In the client area's pixels, where the status bar stands in the
        // window, whatever the zoom.
        const s = this.screen;
        if (noteRatio === s) {
            ctx.drawImage(note.image, note.left * s, note.top * s);
        } else {
            const scale = s / noteRatio;
            ctx.drawImage(note.image, note.left * s, note.top * s, note.image.width * scale, note.image.height * scale);
        }
        return c;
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

    // The legend at the top right of the part of the scene shown (its right
    // edge and top, in the scene's pixels), with the note while the Moon's
    // trail is off.
    setLegend(right: number, top: number, trailOn: boolean): void {
        if (!this.phases)
            return;
        const state = trailOn ? 'on' : 'off';
        this.legend = { left: right - 10 - this.phases.legends[state].width, top: top + 10, state };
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

    // The labels shown with the pictures given, or none with null.
    setLabels(pictures: LabelPictures | null): void {
        this.labels = pictures;
    }

    labelsShown(): boolean {
        return this.labels !== null;
    }

    // Where the visible bodies' labels lie, in the scene's pixels, with
    // room for the margin of their pictures.
    labelRects(bodies: Body[]): Rect[] {
        return bodies.flatMap((b, i) => this.labelRect(b, i));
    }

    // The same of the body of that index, if shown.
    labelRect(b: Body, index: number): Rect[] {
        if (!this.labels || !b.visible)
            return [];
        const m = Math.ceil(LabelMargin / this.ratio);
        const [dx, dy, width, height] = this.labels.places[BodyNames[index]];
        return [{ left: b.left + dx - m, top: b.top + dy - m, width: width + 2 * m, height: height + 2 * m }];
    }

    // Each label where the window draws it, over all else: its backing
    // blended first and its text over that, as the window's painter does.
    private paintLabels(bodies: Body[], x0: number, y0: number, x1: number, y1: number): void {
        if (!this.labels)
            return;
        const r = this.ratio;
        bodies.forEach((b, i) => {
            if (!b.visible)
                return;
            const [dx, dy] = this.labels!.places[BodyNames[i]];
            const x = (b.left + dx) * r, y = (b.top + dy) * r;
            const left = Math.floor(x), top = Math.floor(y);
            const label = this.labels!.pictures[`${BodyNames[i]}@${x - left}x${y - top}`];
            for (const picture of [label.backing, label.text])
                this.blend(picture, this.ox + left - LabelMargin, this.oy + top - LabelMargin, x0, y0, x1, y1);
        });
    }

    // What the phase marks add to a vector file: their pictures at this
    // ratio as the desktop embeds them, the marks and the legend.
    vectorOverlay(): { markPictures: Translucent[] | null; marks: Mark[]; legend: (Rect & { picture: Translucent }) | null } {
        const key = ratioKey(this.ratio);
        const legend = this.legendRect();
        if (!this.phases)
            return { markPictures: null, marks: [], legend: null };
        return {
            markPictures: this.phases.marks[key],
            marks: this.marks,
            legend: legend && { ...legend, picture: this.phases.legends[this.legend!.state][key] as Translucent },
        };
    }

    // Each picture on the device pixel nearest its corner, as the window
    // places it, blended over what is drawn within the device rectangle
    // with the window's own arithmetic: a canvas's blending rounds
    // otherwise.
    private paintPhases(x0: number, y0: number, x1: number, y1: number): void {
        if (!this.phases)
            return;
        const r = this.ratio;
        const key = ratioKey(r);
        const items: [number, number, Translucent][] = this.marks.map((m) => [
            this.ox + Math.floor((m.x - MarkReach) * r + 0.5),
            this.oy + Math.floor((m.y - MarkReach) * r + 0.5),
            this.phases!.marks[key][m.phase],
        ]);
        if (this.legend) {
            const l = this.legend;
            items.push([
                this.ox + Math.floor(l.left * r + 0.5),
                this.oy + Math.floor(l.top * r + 0.5),
                this.phases.legends[l.state][key] as Translucent,
            ]);
        }
        for (const [x, y, picture] of items)
            this.blend(picture, x, y, x0, y0, x1, y1);
    }

    // A picture with its corner at device pixel (x, y), over what is drawn
    // within the device rectangle from (x0, y0) to before (x1, y1), with
    // the window's own arithmetic: a canvas's blending rounds otherwise.
    private blend(picture: Translucent, x: number, y: number, x0: number, y0: number, x1: number, y1: number): void {
        const left = Math.max(x0, x), top = Math.max(y0, y);
        const right = Math.min(x1, x + picture.width), bottom = Math.min(y1, y + picture.height);
        if (right <= left || bottom <= top)
            return;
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

    // The whole picture, or only the rectangles given (the scene's pixels):
    // a frame at 1 ms changes the two moving bodies' places and their new
    // dots, a small part of the canvas. Each rectangle is drawn with
    // operations no larger than itself, as the browser redraws and composites
    // what an operation covers: the whole canvas drawn each frame cost half
    // as much again as a bare page's frame.
    paint(bodies: Body[], damage?: Rect[]): void {
        if (!damage) {
            this.paintDevice(bodies, 0, 0, this.canvas.width, this.canvas.height);
            return;
        }
        const r = this.ratio;
        for (const d of damage)
            this.paintDevice(
                bodies,
                this.ox + Math.floor(d.left * r),
                this.oy + Math.floor(d.top * r),
                this.ox + Math.ceil((d.left + d.width) * r),
                this.oy + Math.ceil((d.top + d.height) * r),
            );
    }

    // The device pixels from (x0, y0) to before (x1, y1).
    private paintDevice(bodies: Body[], x0: number, y0: number, x1: number, y1: number): void {
        const r = this.ratio;
        const s = this.shown;
        const ctx = this.context;
        x0 = Math.max(0, x0);
        y0 = Math.max(0, y0);
        x1 = Math.min(this.canvas.width, x1);
        y1 = Math.min(this.canvas.height, y1);
        if (x1 <= x0 || y1 <= y0)
            return;
        ctx.fillStyle = this.ground;
        ctx.fillRect(x0, y0, x1 - x0, y1 - y0);
        // The part of an image with its corner at device pixel (x, y) that
        // lies in the rectangle.
        const part = (image: HTMLImageElement | HTMLCanvasElement | Translucent, x: number, y: number) => {
            if (!(image instanceof HTMLImageElement || image instanceof HTMLCanvasElement)) {
                this.blend(image, x, y, x0, y0, x1, y1);
                return;
            }
            const l = Math.max(x0, x), t = Math.max(y0, y);
            const w = Math.min(x1, x + image.width) - l, h = Math.min(y1, y + image.height) - t;
            if (w > 0 && h > 0)
                ctx.drawImage(image, l - x, t - y, w, h, l, t, w, h);
        };
        const lit = [this.lesson.erde, undefined, this.lesson.mond];
        bodies.forEach((b, i) => {
            if (!b.visible)
                return;
            const image = lit[i];
            if (image) {
                this.paintLessonImage(image, b, x0, y0, x1, y1);
                return;
            }
            const x = b.left * r, y = b.top * r;
            const left = Math.floor(x), top = Math.floor(y);
            part(s[`${BodyNames[i]}@${x - left}x${y - top}`], this.ox + left, this.oy + top);
        });
        part(s.logo, this.ox + Math.floor(this.logo.left * r), this.oy + Math.floor(this.logo.top * r));
        part(this.dots, 0, 0);
        for (const p of this.overParts())
            this.paintPart(p, x0, y0, x1, y1);
        this.paintPhases(x0, y0, x1, y1);
        this.paintLabels(bodies, x0, y0, x1, y1);
    }
}
