// SPDX-License-Identifier: GPL-3.0-or-later
// The client area's picture on a canvas: the cream ground, the Earth, the
// Sun and the Moon, the logo, and the trail dots over them, each drawn from
// the image the desktop's own painter made of it, at a pixel ratio of 1 or
// 2, on whole device pixels, so the canvas holds the desktop's very pixels.
import assets from 'selvaro-assets';
import type { Body, Dot } from './core';
import type { Part } from './lesson';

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

// What the lesson adds: the Earth and the Moon lit from the Sun's side in
// place of the plain bodies, and over everything the arrow of the sunlight
// and the inset, each opaque on the ground it lies on.
export interface Lesson {
    erde?: HTMLImageElement;
    mond?: HTMLImageElement;
    arrow?: Part[];
    inset?: Part;
}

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
    private lesson: Lesson = {};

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

    setLesson(lesson: Lesson): void {
        this.lesson = lesson;
    }

    // New dots straight onto the picture, above everything but the lesson's
    // arrow and inset, which are drawn again where a dot falls under them.
    paintDots(dots: Dot[]): void {
        const s = this.sprites[this.ratio];
        const r = this.ratio;
        const over = this.overParts();
        for (const d of dots) {
            const image = s[`dot${d.color}`];
            this.context.drawImage(image, d.left * r, d.top * r);
            const w = image.width / r, h = image.height / r;
            for (const p of over) {
                const l = Math.max(p.left, d.left), t = Math.max(p.top, d.top);
                const w2 = Math.min(p.left + p.width, d.left + w) - l, h2 = Math.min(p.top + p.height, d.top + h) - t;
                if (w2 > 0 && h2 > 0)
                    this.context.drawImage(p.image, (l - p.left) * r, (t - p.top) * r, w2 * r, h2 * r, l * r, t * r, w2 * r, h2 * r);
            }
        }
    }

    // What lies over everything, in its order.
    private overParts(): Part[] {
        return [...(this.lesson.arrow ?? []), ...(this.lesson.inset ? [this.lesson.inset] : [])];
    }

    // The picture as a copy takes it away: with the line at its bottom edge
    // where the lesson has one.
    taken(note?: Part): HTMLCanvasElement {
        if (!note)
            return this.canvas;
        const c = document.createElement('canvas');
        c.width = this.canvas.width;
        c.height = this.canvas.height;
        const ctx = c.getContext('2d', { alpha: false })!;
        ctx.imageSmoothingEnabled = false;
        ctx.drawImage(this.canvas, 0, 0);
        const r = this.ratio;
        ctx.drawImage(note.image, note.left * r, note.top * r);
        return c;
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
        const lit = [this.lesson.erde, undefined, this.lesson.mond];
        bodies.forEach((b, i) => {
            if (b.visible)
                part(lit[i] ?? s[names[i]], b.left, b.top, b.width, b.height);
        });
        part(s.logo, LogoLeft, LogoTop, 30, 30);
        part(this.dots, 0, 0, this.width, this.height);
        for (const p of this.overParts())
            part(p.image, p.left, p.top, p.width, p.height);
    }
}
