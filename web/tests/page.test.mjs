// SPDX-License-Identifier: GPL-3.0-or-later
// The page in real browsers: the worked positions, the canvas against the
// desktop's own pictures made in the same run, the keys, the timer on an
// injected clock, the single file from file:// without a network, and what
// a broken load or an unknown language shows.
//
// Usage: node --test page.test.mjs, with SELVARO_WEB_DIST (the built page),
// SELVARO_WEB_REFS (the desktop's pictures, by scripts/test-web.sh) and
// SELVARO_BROWSERS (chromium,webkit).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { chromium, webkit } from './browsers.mjs';

const dist = process.env.SELVARO_WEB_DIST;
const refs = process.env.SELVARO_WEB_REFS;
const engines = (process.env.SELVARO_BROWSERS || 'chromium,webkit').split(',').filter(Boolean);

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm', '.png': 'image/png', '.json': 'application/json' };

function serve(folder) {
    const server = http.createServer((request, response) => {
        const name = path.join(folder, decodeURIComponent(new URL(request.url, 'http://x').pathname));
        if (!name.startsWith(folder) || !fs.existsSync(name) || fs.statSync(name).isDirectory()) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
        response.end(fs.readFileSync(name));
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const dataUrl = (file) => `data:image/png;base64,${fs.readFileSync(file).toString('base64')}`;

// In the page: the picture's canvas (or, given, another picture's address)
// against a PNG, pixel for pixel, over the part both cover, down to the row
// given.
function compareInPage([address, drawnAddress, rows]) {
    const load = (src) => new Promise((resolve) => {
        if (!src) {
            resolve(document.getElementById('Image'));
            return;
        }
        const image = new Image();
        image.onload = () => {
            const c = document.createElement('canvas');
            c.width = image.width;
            c.height = image.height;
            c.getContext('2d').drawImage(image, 0, 0);
            resolve(c);
        };
        image.onerror = () => resolve(null);
        image.src = src;
    });
    return load(drawnAddress).then((canvas) => new Promise((resolve) => {
        if (!canvas) {
            resolve({ error: 'the page\'s picture did not load' });
            return;
        }
        const image = new Image();
        image.onload = () => {
            const w = Math.min(canvas.width, image.width), h = Math.min(canvas.height, image.height, rows || Infinity);
            const c = document.createElement('canvas');
            c.width = image.width;
            c.height = image.height;
            const ctx = c.getContext('2d');
            ctx.drawImage(image, 0, 0);
            const want = ctx.getImageData(0, 0, w, h).data;
            const got = canvas.getContext('2d').getImageData(0, 0, w, h).data;
            let diffs = 0, first = null;
            for (let i = 0; i < want.length; i += 4) {
                if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) {
                    if (!first)
                        first = { x: (i / 4) % w, y: Math.floor(i / 4 / w), want: [...want.slice(i, i + 3)], got: [...got.slice(i, i + 3)] };
                    ++diffs;
                }
            }
            resolve({ canvas: [canvas.width, canvas.height], picture: [image.width, image.height], diffs, first });
        };
        image.onerror = () => resolve({ error: 'the picture did not load' });
        image.src = address;
    }));
}

const bodies = (b) => b.js(() => window.selvaro.bodies().map((x) => [x.left, x.top]));
const steps = (b) => b.js(() => window.selvaro.stepsMade());
const focused = (b) => b.js(() => document.activeElement && document.activeElement.id);

for (const engine of engines) {
    describe(engine, () => {
        let b, server, base;
        before(async () => {
            server = await serve(dist);
            base = `http://127.0.0.1:${server.address().port}`;
            b = engine === 'webkit' ? await webkit() : await chromium();
        });
        after(async () => {
            await b?.close();
            server?.close();
        });

        it('lays out and steps as the worked tables say', async () => {
            await b.open(`${base}/index.html?clock=manual`);
            await b.click('#RGBezugssystem1');
            // The speed bar's fast end, by its key, for one step a millisecond.
            await b.js(() => document.getElementById('ScrollBarGeschw').focus());
            await b.keys('End');
            assert.equal(await b.js(() => document.getElementById('ScrollBarGeschw').value), '1000');
            await b.js(() => window.selvaro.setNow(0));
            await b.click('#ButtonAnimStart');
            // Frames 16 ms apart, each making the steps due by then.
            const at = {};
            let t = 0;
            for (const mark of [1, 30, 360]) {
                while (t < mark) {
                    t = Math.min(t + 16, mark);
                    await b.js(([n]) => window.selvaro.advance(n), t);
                }
                at[mark] = await bodies(b);
            }
            assert.equal(await steps(b), 360);
            assert.deepEqual(at[1][0], [377, 68]);
            assert.deepEqual(at[1][2], [374, 23]);
            assert.deepEqual(at[30][0], [288, 93]);
            assert.deepEqual(at[30][2], [269, 54]);
            assert.deepEqual(at[360][0], [380, 68]);
            assert.deepEqual(at[360][2], [389, 22]);
        });

        const pictures = [
            { name: 'a year in frame "Sonne" with both trails', ref: 'sonne-360-beide.png', steps: 360 },
            { name: 'the same at a pixel ratio of 2', ref: 'sonne-360-beide@2x.png', steps: 360, ratio: 2 },
            { name: 'the first step', ref: 'sonne-1-beide.png', steps: 1 },
            { name: 'the Earth under the Sun in a small layout', ref: 'klein-sonne-30-beide.png', steps: 30, layout: [146, 103] },
            { name: 'the phase marks and their legend over a year', ref: 'sonne-400-beide-marken.png', steps: 400, marks: true },
            { name: 'the same at a pixel ratio of 2', ref: 'sonne-400-beide-marken@2x.png', steps: 400, marks: true, ratio: 2 },
            { name: 'the legend\'s note while the Moon\'s trail is off', ref: 'sonne-30-keine-marken.png', steps: 30, marks: true, trails: 'keine' },
            // The labels follow their bodies step by step, over the new dots.
            ...[1, 30, 360].flatMap((n) => [1, 2].map((ratio) => ({
                name: `the labels after ${n} steps${ratio === 2 ? ' at a pixel ratio of 2' : ''}`,
                ref: `sonne-${n}-beide-beschriftung${ratio === 2 ? '@2x' : ''}.png`,
                steps: n,
                labels: true,
                ratio: ratio === 2 ? 2 : undefined,
            }))),
            { name: 'the labels at 125 %, off whole device pixels', ref: 'sonne-360-beide-beschriftung-zoom1.25.png', steps: 360, labels: true, keys: ['Control+='] },
            { name: 'the labels over the phase marks', ref: 'sonne-400-beide-marken-beschriftung.png', steps: 400, marks: true, labels: true },
            // The colour schemes: the grounds, the outlines, the printed Earth.
            { name: 'a year for a projector', ref: 'sonne-360-beide-beamer.png', steps: 360, scheme: 1 },
            { name: 'a year for print', ref: 'sonne-360-beide-druck.png', steps: 360, scheme: 2 },
            { name: 'a year for print at a pixel ratio of 2', ref: 'sonne-360-beide-druck@2x.png', steps: 360, scheme: 2, ratio: 2 },
            { name: 'the phase marks for a projector at 50 %', ref: 'sonne-400-beide-marken-beamer-zoom0.5.png', steps: 400, marks: true, scheme: 1, keys: ['Control+-', 'Control+-'] },
            { name: 'the labels for print at 125 %', ref: 'sonne-360-beide-beschriftung-druck-zoom1.25.png', steps: 360, labels: true, scheme: 2, keys: ['Control+='] },
        ];
        for (const p of pictures) {
            it(`draws the desktop's picture: ${p.name}`, async () => {
                await b.open(`${base}/index.html?clock=manual`);
                await b.click('#RGBezugssystem1');
                if (p.trails !== 'keine') {
                    await b.click('#CBMondspur');
                    await b.click('#CBErdspur');
                }
                if (p.layout)
                    await b.js(([w, h]) => window.selvaro.layout(w, h), ...p.layout);
                if (p.marks) {
                    await b.keys('Alt+u');
                    await b.js(() => document.getElementById('MMphasen').click());
                    assert.equal(await b.js(() => window.selvaro.phasesShown()), true);
                }
                if (p.scheme) {
                    await b.keys('Alt+u');
                    await b.js(([s]) => document.getElementById(`MMfarben${s}`).click(), p.scheme);
                    await b.js(() => window.selvaro.schemeShown());
                    assert.deepEqual(await b.js(() => [0, 1, 2].map((s) => document.getElementById(`MMfarben${s}`).getAttribute('aria-checked'))),
                        [0, 1, 2].map((s) => String(s === p.scheme)));
                }
                if (p.labels) {
                    await b.keys('Alt+u');
                    await b.js(() => document.getElementById('MMbeschriftung').click());
                    assert.equal(await b.js(() => window.selvaro.labelsShown()), true);
                    // A frame's few steps at a time, as the animation makes them.
                    for (let done = 0; done < p.steps; done += 7)
                        await b.js(([n]) => window.selvaro.step(n), Math.min(7, p.steps - done));
                } else {
                    await b.js(([n]) => window.selvaro.step(n), p.steps);
                }
                // A new ratio draws the dots afresh from the scene's store.
                if (p.ratio)
                    await b.js(([r]) => window.selvaro.setRatio(r), p.ratio);
                if (p.keys) {
                    await b.keys(...p.keys);
                    await b.js(() => window.selvaro.zoomed());
                }
                const result = await b.js(compareInPage, dataUrl(path.join(refs, p.ref)));
                assert.equal(result.error, undefined);
                if (!p.layout)
                    assert.deepEqual(result.canvas, result.picture);
                assert.equal(result.diffs, 0, JSON.stringify(result.first));
            });
        }

        // The lesson's pictures over the desktop's: the canvas down to the
        // status bar's place, where a picture taken away carries its line,
        // and the picture "Bild speichern" writes, all of it.
        const lessonPictures = [
            { name: 'a month and a half in frame "Sonne"', ref: 'sonne-45-beide-tagnacht+blick.png', frame: 1, steps: 45, items: ['MMtagNacht', 'MMblick'] },
            { name: 'the same at a pixel ratio of 2', ref: 'sonne-45-beide-tagnacht+blick@2x.png', frame: 1, steps: 45, items: ['MMtagNacht', 'MMblick'], ratio: 2 },
            { name: 'the inset alone, waning', ref: 'sonne-22-beide-blick.png', frame: 1, steps: 22, items: ['MMblick'] },
            { name: 'the arrow in frame "Erde"', ref: 'erde-100-mond-tagnacht.png', frame: 0, steps: 100, items: ['MMtagNacht'] },
            { name: 'the arrow and the inset at ratio 2', ref: 'erde-250-mond-tagnacht+blick@2x.png', frame: 0, steps: 250, items: ['MMtagNacht', 'MMblick'], ratio: 2 },
            // Zoomed, the inset stays at the bottom left of what is shown.
            // (Where a body lies under it, as the Sun does in frame "Sonne"
            // at this zoom, the window lets it show through a little; the
            // page's inset is opaque.)
            { name: 'the inset at a zoom of 2', ref: 'erde-7-keine-blick-zoom2.png', frame: 0, steps: 7, items: ['MMblick'], zoomKeys: ['Control+=', 'Control+=', 'Control+='] },
        ];
        for (const p of lessonPictures) {
            it(`draws the lesson's pictures as the desktop does: ${p.name}`, async () => {
                await b.open(`${base}/index.html?clock=manual`);
                if (p.frame === 1) {
                    await b.click('#RGBezugssystem1');
                    await b.click('#CBErdspur');
                }
                if (!p.zoomKeys)
                    await b.click('#CBMondspur');
                // Switched on before the steps: each step draws what changed.
                for (const id of p.items)
                    await b.js(([i]) => document.getElementById(i).click(), id);
                await b.js(() => window.selvaro.lessonLoaded());
                for (let n = 0; n < p.steps; n += 7)
                    await b.js(([k]) => window.selvaro.step(k), Math.min(7, p.steps - n));
                if (p.ratio) {
                    await b.js(([r]) => window.selvaro.setRatio(r), p.ratio);
                    await b.js(() => window.selvaro.lessonLoaded());
                }
                if (p.zoomKeys) {
                    await b.keys(...p.zoomKeys);
                    await b.js(() => window.selvaro.zoomed());
                    await b.js(() => window.selvaro.lessonLoaded());
                }
                const ref = dataUrl(path.join(refs, p.ref));
                const rows = (554 - 19) * (p.ratio || 1);
                const drawn = await b.js(compareInPage, ref, null, rows);
                assert.equal(drawn.error, undefined);
                assert.deepEqual(drawn.canvas, drawn.picture);
                assert.equal(drawn.diffs, 0, JSON.stringify(drawn.first));
                const taken = await b.js(() => window.selvaro.takenPixels());
                const whole = await b.js(compareInPage, ref, taken);
                assert.equal(whole.diffs, 0, JSON.stringify(whole.first));
                // Switched off, the picture is the plain one again, without
                // the line.
                for (const id of p.items)
                    await b.js(([i]) => document.getElementById(i).click(), id);
                const plain = await b.js(compareInPage, ref, await b.js(() => window.selvaro.takenPixels()));
                assert.ok(plain.diffs > 0);
                assert.equal(await b.js(() => window.selvaro.pixels()), await b.js(() => window.selvaro.takenPixels()));
            });
        }

        // As the desktop's table: at the speed set, and at 1 ms where one
        // frame makes many steps, the animation stops on the first step at
        // or after the phase, as Stop does, and stays there.
        const seeks = [
            { name: 'full moon from full, fastest', item: 'MMbisVollmond', start: 0, stop: 30, speed: 1000 },
            { name: 'full moon from day 3, fastest', item: 'MMbisVollmond', start: 3, stop: 30, speed: 1000 },
            { name: 'full moon, second year', item: 'MMbisVollmond', start: 385, stop: 390, speed: 1000 },
            { name: 'new moon, fast', item: 'MMbisNeumond', start: 0, stop: 15, speed: 990 },
            { name: 'half moon, last quarter', item: 'MMbisHalbmond', start: 0, stop: 8, speed: 1000 },
            { name: 'half moon, first quarter', item: 'MMbisHalbmond', start: 8, stop: 23, speed: 980 },
        ];
        for (const s of seeks) {
            it(`runs to the next phase: ${s.name}`, async () => {
                await b.open(`${base}/index.html?clock=manual`);
                await b.click('#RGBezugssystem1');
                await b.js(([n]) => window.selvaro.step(n), s.start);
                await b.js(([v]) => {
                    const bar = document.getElementById('ScrollBarGeschw');
                    bar.value = String(v);
                    bar.dispatchEvent(new Event('input'));
                }, s.speed);
                await b.js(() => window.selvaro.setNow(0));
                await b.keys('Alt+u');
                await b.js(([i]) => document.getElementById(i).click(), s.item);
                assert.equal(await b.js(() => document.getElementById('ButtonAnimStop').disabled), false);
                assert.notEqual(await b.js(() => window.selvaro.seeking()), -1);
                let t = 0;
                while (t < 2000 && !(await b.js(() => !document.getElementById('ButtonAnimStart').disabled))) {
                    t += 16;
                    await b.js(([n]) => window.selvaro.advance(n), t);
                }
                assert.equal(await steps(b), s.stop);
                assert.equal(await b.js(() => window.selvaro.seeking()), -1);
                assert.equal(await b.js(() => document.getElementById('ButtonAnimStop').disabled), true);
                await b.js(([n]) => window.selvaro.advance(n), t + 500);
                assert.equal(await steps(b), s.stop);
            });
        }

        it('forgets the phase when stopped on the way', async () => {
            await b.open(`${base}/index.html?clock=manual`);
            await b.js(() => window.selvaro.setNow(0));
            await b.js(() => document.getElementById('MMbisVollmond').click());
            await b.js(() => window.selvaro.advance(260));
            assert.equal(await steps(b), 1);
            await b.click('#ButtonAnimStop');
            assert.equal(await b.js(() => window.selvaro.seeking()), -1);
            await b.click('#ButtonAnimStart');
            for (let t = 260; t <= 260 + 250 * 40; t += 16)
                await b.js(([n]) => window.selvaro.advance(n), t);
            assert.equal(await steps(b), 41);
            assert.equal(await b.js(() => document.getElementById('ButtonAnimStart').disabled), true);
        });

        it('says in the status bar where the loops come from', async () => {
            await b.open(`${base}/index.html?clock=manual`);
            const note = () => b.js(() => document.getElementById('LoopNote').hidden ? '' : document.getElementById('LoopNote').textContent);
            await b.js(() => document.getElementById('MMtagNacht').click());
            assert.equal(await note(), '');
            await b.click('#RGBezugssystem1');
            assert.equal(await note(), '');
            await b.click('#CBMondspur');
            assert.equal(await note(), 'Die Schleifen kommen nur vom viel zu großen Mondabstand: „Mondbahn bei jedem Abstand …“');
            await b.js(() => document.getElementById('MMzaehler').click());
            assert.equal(await note(), 'Warum Schleifen?');
            assert.match(await b.js(() => document.getElementById('LoopNote').title), /^Die Schleifen kommen nur vom viel zu großen Mondabstand/);
            assert.equal(await b.js(() => document.getElementById('StatusBar').offsetHeight), 19);
            await b.click('#RGBezugssystem0');
            assert.equal(await note(), '');
            await b.click('#RGBezugssystem1');
            assert.equal(await note(), 'Warum Schleifen?');
            await b.js(() => document.getElementById('MMtagNacht').click());
            assert.equal(await note(), '');
        });

        // Each of the desktop's zooms by its keys, on screens of ratio 1 and
        // 2, with the phase marks and without: the canvas keeps its size and
        // shows the desktop's picture at that zoom, centred on the middle of
        // the layout, as the window centres it.
        const zooms = [
            { zoom: 0.5, keys: ['Control+-', 'Control+-'] },
            { zoom: 0.75, keys: ['Control+-'] },
            { zoom: 1.25, keys: ['Control+='] },
            { zoom: 1.5, keys: ['Control+=', 'Control+='] },
            { zoom: 2, keys: ['Control+=', 'Control+=', 'Control+='] },
            { zoom: 2, keys: ['Control+=', 'Control+=', 'Control+='], plain: true, ref: 'sonne-360-beide-zoom2.png' },
            { zoom: 2.5, keys: Array(4).fill('Control+=') },
            { zoom: 3, keys: Array(5).fill('Control+=') },
            { zoom: 4, keys: Array(7).fill('Control+=') },
            { zoom: 0.5, screen: 2, keys: ['Control+-', 'Control+-'] },
            { zoom: 1.5, screen: 2, keys: ['Control+=', 'Control+='] },
            { zoom: 4, screen: 2, keys: Array(6).fill('Control+=') },
        ];
        for (const z of zooms) {
            it(`zooms to ${z.zoom * 100} % on a screen of ratio ${z.screen || 1} as the desktop does${z.plain ? ', without the marks' : ''}`, async () => {
                await b.open(`${base}/index.html?clock=manual`);
                await b.click('#RGBezugssystem1');
                await b.click('#CBMondspur');
                await b.click('#CBErdspur');
                if (!z.plain) {
                    await b.keys('Alt+u');
                    await b.js(() => document.getElementById('MMphasen').click());
                    assert.equal(await b.js(() => window.selvaro.phasesShown()), true);
                }
                await b.js(([n]) => window.selvaro.step(n), z.plain ? 360 : 400);
                if (z.screen)
                    await b.js(([r]) => window.selvaro.setRatio(r), z.screen);
                await b.keys(...z.keys);
                await b.js(() => window.selvaro.zoomed());
                assert.equal(await b.js(() => window.selvaro.zoom()), z.zoom);
                const ref = z.ref || `sonne-400-beide-marken-zoom${z.zoom}${z.screen ? `@${z.screen}x` : ''}.png`;
                const result = await b.js(compareInPage, dataUrl(path.join(refs, ref)));
                assert.equal(result.error, undefined);
                assert.deepEqual(result.canvas, [792 * (z.screen || 1), 554 * (z.screen || 1)]);
                assert.equal(result.diffs, 0, JSON.stringify(result.first));
            });
        }

        // The SVG the desktop writes for the same steps, byte for byte, titled
        // with the file's name.
        const vectors = [
            { name: 'a year with both trails', ref: 'sonne-360-beide.svg', steps: 360 },
            { name: 'the phase marks', ref: 'sonne-400-beide-marken.svg', steps: 400, marks: true },
            { name: 'the phase marks at 125 %', ref: 'sonne-400-beide-marken-zoom1.25.svg', steps: 400, marks: true, keys: ['Control+='] },
            { name: 'the phase marks at 75 % on a screen of ratio 2', ref: 'sonne-400-beide-marken-zoom0.75@2x.svg', steps: 400, marks: true, keys: ['Control+-'], screen: 2 },
        ];
        for (const v of vectors) {
            it(`writes the desktop's SVG: ${v.name}`, async () => {
                await b.open(`${base}/index.html?clock=manual`);
                await b.click('#RGBezugssystem1');
                await b.click('#CBMondspur');
                await b.click('#CBErdspur');
                if (v.marks) {
                    await b.keys('Alt+u');
                    await b.js(() => document.getElementById('MMphasen').click());
                    assert.equal(await b.js(() => window.selvaro.phasesShown()), true);
                }
                await b.js(([n]) => window.selvaro.step(n), v.steps);
                if (v.screen)
                    await b.js(([r]) => window.selvaro.setRatio(r), v.screen);
                if (v.keys) {
                    await b.keys(...v.keys);
                    await b.js(() => window.selvaro.zoomed());
                }
                const title = v.ref.replace(/\.svg$/, '');
                const written = await b.js(([t]) => window.selvaro.svg(t), title);
                assert.equal(written, fs.readFileSync(path.join(refs, v.ref), 'utf8'));
            });
        }

        it('keeps the zoom within its bounds and comes back with Ctrl+0', async () => {
            await b.open(`${base}/index.html?clock=manual`);
            await b.keys(...Array(10).fill('Control+='));
            assert.equal(await b.js(() => window.selvaro.zoom()), 4);
            assert.equal(await b.js(() => document.getElementById('MMgroesser').disabled), true);
            await b.keys(...Array(10).fill('Control+-'));
            assert.equal(await b.js(() => window.selvaro.zoom()), 0.5);
            assert.equal(await b.js(() => document.getElementById('MMkleiner').disabled), true);
            // "neu" lays the scene out for the part the client area shows.
            await b.keys('Alt+a', 'n');
            const sun = await b.js(() => window.selvaro.bodies()[1]);
            assert.equal(sun.left, Math.trunc((792 / 0.5 - sun.width) / 2));
            assert.equal(sun.top, Math.trunc((554 / 0.5 - 19 - sun.height) / 2));
            await b.keys('Control+0');
            await b.js(() => window.selvaro.zoomed());
            assert.equal(await b.js(() => window.selvaro.pictureRatio()), 1);
            assert.equal(await b.js(() => document.getElementById('MMgroesser').disabled || document.getElementById('MMkleiner').disabled), false);
        });

        it('goes round the controls with Tab and presses them with Space', async () => {
            await b.open(`${base}/index.html?clock=manual`);
            assert.equal(await focused(b), 'RGBezugssystem0');
            const order = [];
            for (let i = 0; i < 5; ++i) {
                await b.keys('Tab');
                order.push(await focused(b));
            }
            assert.deepEqual(order, ['ButtonAnimStart', 'ScrollBarGeschw', 'CBMondspur', 'RGBezugssystem0', 'ButtonAnimStart']);
            await b.keys(' ');
            assert.equal(await focused(b), 'ButtonAnimStop');
            await b.keys(' ');
            assert.equal(await focused(b), 'ButtonAnimStart');
            await b.keys('Shift+Tab');
            assert.equal(await focused(b), 'RGBezugssystem0');
            await b.keys('ArrowDown');
            assert.equal(await b.js(() => document.getElementById('RGBezugssystem1').checked), true);
            assert.equal(await b.js(() => !!document.getElementById('CBErdspur').offsetParent), true);
            // F5 starts and stops wherever the focus is, and leaves it there.
            await b.keys('F5');
            assert.equal(await b.js(() => document.getElementById('ButtonAnimStop').disabled), false);
            await b.keys('F5');
            assert.equal(await b.js(() => document.getElementById('ButtonAnimStart').disabled), false);
            assert.equal(await focused(b), 'RGBezugssystem1');
            // The period key makes one step while stopped.
            await b.keys('.');
            assert.equal(await steps(b), 1);
            // F10 opens the menu bar at "Animation"; Escape gives the keys back.
            await b.keys('F10');
            assert.equal(await focused(b), 'MMneu');
            await b.keys('Escape');
            assert.equal(await focused(b), 'RGBezugssystem1');
        });

        it('keeps the timer of the desktop on an injected clock', async () => {
            await b.open(`${base}/index.html?clock=manual`);
            await b.js(() => window.selvaro.setNow(1000));
            await b.click('#ButtonAnimStart');
            // The first step one interval after Start (250 ms at start).
            await b.js(() => window.selvaro.advance(1249));
            assert.equal(await steps(b), 0);
            await b.js(() => window.selvaro.advance(1250));
            assert.equal(await steps(b), 1);
            // A new speed restarts the interval: the next step a full one on.
            await b.js(() => window.selvaro.setNow(1300));
            await b.js(() => document.getElementById('ScrollBarGeschw').focus());
            await b.keys('ArrowRight');
            await b.js(() => window.selvaro.advance(1548));
            assert.equal(await steps(b), 1);
            await b.js(() => window.selvaro.advance(1549));
            assert.equal(await steps(b), 2);
            // At 1 ms, the steps due before a click are made before it
            // applies: the box's dots start after them, Stop after them.
            await b.keys('End');
            await b.js(() => window.selvaro.setNow(2000));
            await b.js(() => window.selvaro.advance(2016));
            const before = await steps(b);
            assert.equal(before, 2 + 16);
            await b.js(() => window.selvaro.setNow(2026));
            await b.click('#CBMondspur');
            assert.equal(await steps(b), 2 + 26);
            assert.equal(await b.js(() => window.selvaro.allDots().length), 0);
            await b.js(() => window.selvaro.advance(2036));
            assert.equal(await b.js(() => window.selvaro.allDots().length), 10);
            await b.js(() => window.selvaro.setNow(2041));
            await b.click('#ButtonAnimStop');
            assert.equal(await steps(b), 2 + 41);
            await b.js(() => window.selvaro.advance(3000));
            assert.equal(await steps(b), 2 + 41);
        });

        it('has the lesson menu\'s steps, trails and keys', async () => {
            await b.open(`${base}/index.html?clock=manual`);
            await b.click('#RGBezugssystem1');
            await b.click('#CBMondspur');
            await b.js(() => document.getElementById('ScrollBarGeschw').focus());
            await b.keys('End');
            await b.js(() => window.selvaro.setNow(0));
            await b.click('#ButtonAnimStart');
            assert.equal(await b.js(() => document.getElementById('MMeinSchritt').disabled), true);
            await b.js(() => window.selvaro.advance(16));
            // "Spuren löschen" comes after the steps due before it: none of
            // their dots is left, and the animation goes on.
            await b.js(() => window.selvaro.setNow(25));
            await b.keys('Alt+u');
            assert.equal(await focused(b), 'MMstartStop');
            await b.js(() => document.getElementById('MMspurenLoeschen').click());
            assert.equal(await steps(b), 25);
            assert.equal(await b.js(() => window.selvaro.allDots().length), 0);
            await b.js(() => window.selvaro.advance(30));
            assert.equal(await b.js(() => window.selvaro.allDots().length), 5);
            await b.keys('F5');
            assert.equal(await b.js(() => document.getElementById('MMeinSchritt').disabled), false);
            await b.keys('F1');
            assert.equal(await b.js(() => document.getElementById('KeysWindow').open), true);
            assert.match(await b.js(() => document.getElementById('KeysWindow').textContent), /diese Liste der Tasten/);
            await b.keys('Escape');
            assert.equal(await b.js(() => document.getElementById('KeysWindow').open), false);
        });

        // The board mode: every control 22 px high times the factor, the
        // picture at the screen's ratio times the factor.
        it('scales the page and draws the picture at twice the ratio in the board mode at 2 x', async () => {
            await b.open(`${base}/index.html?clock=manual`);
            await b.click('#RGBezugssystem1');
            await b.click('#CBMondspur');
            await b.click('#CBErdspur');
            await b.js(() => window.selvaro.step(360));
            const lowest = () => b.js(() => {
                const heights = [...document.querySelectorAll('.button, .radio, .check, .menutitle, #ScrollBarGeschw')]
                    .filter((e) => e.offsetParent !== null).map((e) => [e.id || e.className, e.getBoundingClientRect().height]);
                return heights.reduce((a, h) => (h[1] < a[1] ? h : a));
            });
            const lowestItem = () => b.js(() => Math.min(...[...document.getElementById('MMstartStop').closest('.menu').querySelectorAll('.menuitem')].map((e) => e.getBoundingClientRect().height)));
            await b.keys('Alt+u');
            assert.ok(await lowestItem() < 44);
            await b.js(() => document.getElementById('MMtafel20').click());
            await b.js(() => window.selvaro.zoomed());
            const [name, height] = await lowest();
            assert.ok(height >= 44, `${name}: ${height}`);
            assert.equal(await b.js(() => document.getElementById('StatusBar').getBoundingClientRect().height), 19 * 2);
            await b.keys('Alt+u');
            assert.ok(await lowestItem() >= 44, String(await lowestItem()));
            assert.equal(await b.js(() => document.getElementById('MMtafel20').getAttribute('aria-checked')), 'true');
            await b.keys('Escape');
            assert.equal(await b.js(() => window.selvaro.pictureRatio()), 2);
            const result = await b.js(compareInPage, dataUrl(path.join(refs, 'sonne-360-beide@2x.png')));
            assert.deepEqual(result.canvas, [1584, 1108]);
            assert.equal(result.diffs, 0, JSON.stringify(result.first));
            // "aus" gives the page back as it was.
            await b.keys('Alt+u');
            await b.js(() => document.getElementById('MMtafel10').click());
            await b.js(() => window.selvaro.zoomed());
            assert.ok((await lowest())[1] < 44);
            const plain = await b.js(compareInPage, dataUrl(path.join(refs, 'sonne-360-beide.png')));
            assert.deepEqual(plain.canvas, [792, 554]);
            assert.equal(plain.diffs, 0, JSON.stringify(plain.first));
        });

        it('has the menu "Bild" after "Unterricht" with the picture\'s commands', async () => {
            await b.open(`${base}/index.html?clock=manual`);
            assert.deepEqual(await b.js(() => [...document.querySelectorAll('.menutitle')].map((e) => e.id)),
                ['MMAnimation', 'MMInfo', 'MMUnterricht', 'MMBild']);
            await b.keys('Alt+b');
            assert.equal(await focused(b), 'PictureCopy');
            const items = () => b.js(() => [...document.getElementById('PictureCopy').closest('.menu').children].map((e) => e.textContent));
            assert.deepEqual(await items(), ['Bild kopierenStrg+C', 'Bild speichern …Strg+S', 'Drucken …Strg+P']);
            // The same command as the context menu's: the save dialog.
            await b.keys('ArrowDown', 'Enter');
            assert.equal(await b.js(() => document.getElementById('SaveTitle')?.closest('dialog').open), true);
            await b.keys('Escape');
            await b.open(`${base}/index.html?clock=manual&lang=en`);
            await b.keys('Alt+p');
            assert.deepEqual(await items(), ['Copy pictureStrg+C', 'Save picture …Strg+S', 'Print …Strg+P']);
        });

        it('shows the Moon\'s path at any distance, from the scene\'s, with the desktop\'s slider', async () => {
            await b.open(`${base}/index.html?clock=manual`);
            await b.keys('Alt+u');
            await b.js(() => document.getElementById('MMmondbahn').click());
            assert.equal(await b.js(() => document.getElementById('PathWindow').open), true);
            assert.equal(await b.js(() => document.getElementById('PathTitle').textContent), 'Mondbahn bei jedem Abstand');
            const label = () => b.js(() => document.getElementById('ShapeLabel').textContent);
            // The slider starts at the program's distance; its keys go along it.
            assert.equal(await focused(b), 'MondabstandSlider');
            assert.equal(await label(), 'Abstand Erde–Mond = 0,30 × Abstand Sonne–Erde: Bahn mit Schleifen');
            // The Moon's path in orange, the Earth's circle in blue.
            const colours = () => b.js(() => {
                const c = document.getElementById('PathView');
                const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
                let orange = 0, blue = 0;
                for (let i = 0; i < d.length; i += 4) {
                    if (d[i] > 230 && d[i + 1] > 100 && d[i + 1] < 170 && d[i + 2] < 80)
                        ++orange;
                    if (d[i] < 60 && d[i + 1] < 60 && d[i + 2] > 200)
                        ++blue;
                }
                return [orange, blue];
            });
            const [orange, blue] = await colours();
            assert.ok(orange > 1000 && blue > 1000, `${orange} orange, ${blue} blue`);
            await b.keys('End');
            assert.equal(await label(), 'Abstand Erde–Mond = 0,0026 × Abstand Sonne–Erde: Bahn überall zur Sonne hin gekrümmt');
            // The cusps' position gives exactly 1/13.
            await b.js(() => {
                const s = document.getElementById('MondabstandSlider');
                s.value = '286';
                s.dispatchEvent(new Event('input'));
            });
            assert.equal(await label(), 'Abstand Erde–Mond = 0,077 × Abstand Sonne–Erde: Bahn mit Spitzen');
            await b.keys('ArrowRight');
            assert.match(await label(), /^Abstand Erde–Mond = 0,07\d × Abstand Sonne–Erde: Bahn mit Wellen$/);
            await b.keys('Escape');
            assert.equal(await b.js(() => document.getElementById('PathWindow').open), false);
        });

        it('counts the model\'s days and tells the speed in the status bar', async () => {
            await b.open(`${base}/index.html?clock=manual`);
            assert.equal(await b.js(() => document.getElementById('StatusBar').textContent), '');
            await b.keys('Alt+u');
            await b.js(() => document.getElementById('MMzaehler').click());
            await b.js(() => window.selvaro.step(390));
            assert.equal(await b.js(() => document.getElementById('StatusBar').textContent),
                'Tag 390 (Modelltage: 1 Jahr und 30 Tage) · 13 Mondphasen-Zyklen (synodisch: 30 Tage) · '
                + '14 Umläufe (siderisch: 27,7 Tage) · 4 Tage pro Sekunde');
            await b.js(() => window.selvaro.step(610));
            await b.js(() => document.getElementById('ScrollBarGeschw').focus());
            await b.keys('Home');
            assert.equal(await b.js(() => document.getElementById('StatusBar').textContent),
                'Tag 1.000 (Modelltage: 2 Jahre und 280 Tage) · 33 Mondphasen-Zyklen (synodisch: 30 Tage) · '
                + '36 Umläufe (siderisch: 27,7 Tage) · 1 Tag pro Sekunde');
            // A frame switch does not restart the count; "neu" does.
            await b.click('#RGBezugssystem1');
            assert.match(await b.js(() => document.getElementById('StatusBar').textContent), /^Tag 1\.000 \(/);
            await b.keys('Alt+a', 'n');
            assert.match(await b.js(() => document.getElementById('StatusBar').textContent), /^Tag 0 \(/);
        });

        it('speaks English with ?lang=en and names an unknown language', async () => {
            await b.open(`${base}/index.html?lang=en`);
            assert.equal(await b.js(() => document.getElementById('RGBezugssystemCaption').textContent), 'Frame');
            assert.equal(await b.js(() => document.documentElement.lang), 'en');
            await b.open(`${base}/index.html?lang=xx`);
            assert.equal(await b.js(() => document.getElementById('RGBezugssystemCaption').textContent), 'Bezugssystem');
            assert.match(await b.js(() => document.getElementById('StatusBar').textContent), /„xx“/);
        });

        it('runs as one file from file:// without any network', async () => {
            await b.open(`file://${path.resolve(dist, 'selvaro.html')}?clock=manual`, { offline: true });
            assert.equal(await b.js(() => document.body.dataset.ready), 'true');
            await b.click('#RGBezugssystem1');
            await b.js(() => window.selvaro.step(30));
            assert.deepEqual((await bodies(b))[0], [288, 93]);
            // The phase marks' pictures are inside it too.
            await b.keys('Alt+u');
            await b.js(() => document.getElementById('MMphasen').click());
            assert.equal(await b.js(() => window.selvaro.phasesShown()), true);
            if (b.requests)
                assert.deepEqual(b.requests().filter((u) => !u.startsWith('file:') && !u.startsWith('data:') && !u.startsWith('blob:')), []);
        });

        if (engine === 'chromium') {
            it('says in one German sentence when the core cannot load', async () => {
                await b.open(`${base}/index.html`, { blockWasm: true });
                assert.match(await b.js(() => document.querySelector('.failure')?.textContent ?? ''), /^Selvaro konnte nicht geladen werden/);
            });

            it('answers a finger on every control, and a long press on the picture with its menu', async () => {
                await b.open(`${base}/index.html?clock=manual`, { touch: true });
                await b.tap('#RGBezugssystem1');
                assert.equal(await b.js(() => document.getElementById('RGBezugssystem1').checked), true);
                await b.tap('#CBMondspur');
                await b.tap('#CBErdspur');
                assert.deepEqual(await b.js(() => [document.getElementById('CBMondspur').checked, document.getElementById('CBErdspur').checked]), [true, true]);
                await b.tap('#ButtonAnimStart');
                assert.equal(await b.js(() => document.getElementById('ButtonAnimStop').disabled), false);
                await b.tap('#ButtonAnimStop');
                assert.equal(await b.js(() => document.getElementById('ButtonAnimStart').disabled), false);
                // The menus open and their items act on a tap.
                await b.tap('#MMUnterricht');
                assert.equal(await b.js(() => !document.getElementById('MMeinSchritt').closest('.menu').hidden), true);
                await b.tap('#MMeinSchritt');
                assert.equal(await steps(b), 1);
                await b.tap('#MMUnterricht');
                await b.tap('#MMgroesser');
                await b.js(() => window.selvaro.zoomed());
                assert.equal(await b.js(() => window.selvaro.zoom()), 1.25);
                await b.tap('#MMUnterricht');
                await b.tap('#MMmondbahn');
                assert.equal(await b.js(() => document.getElementById('PathWindow').open), true);
                await b.tap('#PathWindow .button');
                assert.equal(await b.js(() => document.getElementById('PathWindow').open), false);
                // A short touch on the picture is no press; a long one is.
                await b.press('#Image', 600, 400, 100);
                assert.equal(await b.js(() => document.querySelector('.menu.context').hidden), true);
                await b.press('#Image', 600, 400, 800);
                assert.equal(await b.js(() => document.querySelector('.menu.context').hidden), false);
            });

            it('zooms by a step as two fingers spread or close, and moves the picture as they move', async () => {
                await b.open(`${base}/index.html?clock=manual`, { touch: true });
                await b.click('#RGBezugssystem1');
                await b.click('#CBMondspur');
                await b.js(() => window.selvaro.step(100));
                const zoomNow = async () => {
                    await b.js(() => window.selvaro.zoomed());
                    return b.js(() => window.selvaro.zoom());
                };
                // Spread by a quarter and more: a step; a little more: none;
                // a quarter more than at the last step: one more; closed by
                // a fifth: one back.
                await b.fingers('#Image', [[300, 300], [400, 300]], [[290, 300], [420, 300]], []);
                assert.equal(await zoomNow(), 1.25);
                await b.fingers('#Image', [[300, 300], [400, 300]], [[295, 300], [415, 300]], [[280, 300], [440, 300]], [[270, 300], [450, 300]], []);
                assert.equal(await zoomNow(), 1.5);
                await b.fingers('#Image', [[300, 300], [400, 300]], [[310, 300], [390, 300]], []);
                assert.equal(await zoomNow(), 1.25);
                await b.keys('Control+0');
                assert.equal(await zoomNow(), 1);
                // Dragged by two fingers, the picture moves as far, its pixels
                // with it; Ctrl+0 puts it back.
                const keep = () => b.js(() => {
                    const c = document.getElementById('Image');
                    window.kept = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
                });
                // The canvas's pixels that differ from those kept, moved by (dx, dy).
                const movedDiffs = (dx, dy) => b.js(([x0, y0]) => {
                    const c = document.getElementById('Image');
                    const now = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
                    let diffs = 0;
                    for (let y = y0; y < c.height; ++y)
                        for (let x = x0; x < c.width; ++x)
                            for (let k = 0; k < 3; ++k)
                                if (now[(y * c.width + x) * 4 + k] !== window.kept[((y - y0) * c.width + (x - x0)) * 4 + k])
                                    ++diffs;
                    return diffs;
                }, dx, dy);
                await keep();
                assert.deepEqual(await b.js(() => window.selvaro.offset()), { x: 0, y: 0 });
                await b.fingers('#Image', [[300, 300], [400, 320]], [[310, 305], [410, 325]], [[330, 312], [430, 332]], []);
                assert.deepEqual(await b.js(() => window.selvaro.offset()), { x: 30, y: 12 });
                assert.equal(await movedDiffs(30, 12), 0);
                // Two fingers are no long press.
                assert.equal(await b.js(() => document.querySelector('.menu.context').hidden), true);
                await b.keys('Control+0');
                assert.deepEqual(await b.js(() => window.selvaro.offset()), { x: 0, y: 0 });
                assert.equal(await movedDiffs(0, 0), 0);
            });

            // A board's screen: full screen fills it, and the zoom with it,
            // at the screen's own pixels.
            for (const ratio of [1, 2]) {
                it(`fills a 3840 x 2160 screen of ratio ${ratio} in full screen and at 400 %`, async () => {
                    await b.open(`${base}/index.html?clock=manual`, { viewport: { width: 3840, height: 2160 }, deviceScaleFactor: ratio });
                    await b.click('#RGBezugssystem1');
                    await b.keys('F11');
                    // Full screen comes a frame or so later.
                    const clientWidth = (w) => b.js(([width]) => new Promise((resolve) => {
                        const check = () => (window.selvaro.clientSize()[0] === width ? resolve() : setTimeout(check, 20));
                        check();
                    }), w);
                    await clientWidth(3840);
                    const [cw, ch] = await b.js(() => window.selvaro.clientSize());
                    assert.deepEqual([cw, ch], [3840, 2160 - 23]);
                    const canvas = () => b.js(() => {
                        const c = document.getElementById('Image');
                        const r = c.getBoundingClientRect();
                        return [c.width, c.height, r.width, r.height];
                    });
                    assert.deepEqual(await canvas(), [3840 * ratio, ch * ratio, 3840, ch]);
                    assert.equal(await b.js(() => document.getElementById('StatusBar').getBoundingClientRect().bottom), 2160);
                    await b.keys(...Array(6).fill('Control+='));
                    await b.js(() => window.selvaro.zoomed());
                    assert.equal(await b.js(() => window.selvaro.pictureRatio()), 4 * ratio);
                    // "neu" lays the scene out for the quarter shown: the Sun
                    // in the middle of the screen, drawn at 4 times its ratio.
                    await b.keys('Alt+a', 'n');
                    const sun = await b.js(() => window.selvaro.bodies()[1]);
                    assert.equal(sun.left, Math.trunc((3840 / 4 - sun.width) / 2));
                    assert.deepEqual(await canvas(), [3840 * ratio, ch * ratio, 3840, ch]);
                    // Centred, the scene's (0, 0) lies where the page says,
                    // on a whole CSS pixel.
                    const offset = await b.js(() => window.selvaro.offset());
                    const row = await b.js(([s, r, o]) => {
                        const y = o.y * (r / 4) + Math.floor((s.top + s.height / 2) * r);
                        return [...document.getElementById('Image').getContext('2d').getImageData(0, y, 3840 * (r / 4), 1).data];
                    }, sun, 4 * ratio, offset);
                    const r = 4 * ratio;
                    const at = (x) => row.slice(4 * (offset.x * ratio + x), 4 * (offset.x * ratio + x) + 3).join(',');
                    assert.equal(at(Math.floor((sun.left + sun.width / 2) * r)), '255,255,0');
                    // The outline one scene pixel wide, r device pixels, at the
                    // Sun's left edge; the ground before it.
                    assert.equal(at(sun.left * r - 1), '255,251,240');
                    for (let x = sun.left * r; x < (sun.left + 1) * r; ++x)
                        assert.equal(at(x), '0,0,0', `device pixel ${x}`);
                    assert.equal(at((sun.left + 1) * r), '255,255,0');
                    await b.keys('F11');
                    await clientWidth(792);
                    assert.deepEqual(await b.js(() => window.selvaro.clientSize()), [792, 554]);
                    // Leaving full screen gives back the zoom of before, as the
                    // desktop's window does.
                    assert.equal(await b.js(() => window.selvaro.zoom()), 1);
                });
            }

            it('saves the picture as the desktop does', async () => {
                await b.open(`${base}/index.html?clock=manual`);
                await b.click('#RGBezugssystem1');
                await b.click('#CBMondspur');
                await b.click('#CBErdspur');
                await b.js(() => window.selvaro.step(360));
                // "Bild speichern" offers PNG first, and SVG.
                await b.keys('Control+s');
                const file = await b.download('Enter');
                assert.match(file.name, /^Selvaro-Sonne-\d{4}-\d\d-\d\d\.png$/);
                await b.keys('Control+s');
                const svg = await b.download('Tab', 'Enter');
                assert.match(svg.name, /^Selvaro-Sonne-\d{4}-\d\d-\d\d\.svg$/);
                assert.equal(svg.bytes.toString('utf8'), await b.js(([t]) => window.selvaro.svg(t), svg.name.replace(/\.svg$/, '')));
                // The same pixels as the desktop's file; the bytes are each
                // PNG encoder's own.
                await b.js(() => window.selvaro.step(1));
                const saved = `data:image/png;base64,${file.bytes.toString('base64')}`;
                const drawn = await b.js(([address]) => new Promise((resolve) => {
                    const image = new Image();
                    image.onload = () => {
                        const canvas = document.getElementById('Image');
                        canvas.getContext('2d').drawImage(image, 0, 0);
                        resolve(true);
                    };
                    image.src = address;
                }), saved);
                assert.equal(drawn, true);
                const result = await b.js(compareInPage, dataUrl(path.join(refs, 'sonne-360-beide.png')));
                assert.equal(result.diffs, 0, JSON.stringify(result.first));
            });

            it('saves the lesson\'s picture with its line as the desktop does', async () => {
                await b.open(`${base}/index.html?clock=manual`);
                await b.click('#RGBezugssystem1');
                await b.click('#CBMondspur');
                await b.click('#CBErdspur');
                await b.js(() => document.getElementById('MMtagNacht').click());
                await b.js(() => document.getElementById('MMblick').click());
                await b.js(() => window.selvaro.step(45));
                await b.js(() => window.selvaro.lessonLoaded());
                await b.keys('Control+s');
                const file = await b.download('Enter');
                const saved = `data:image/png;base64,${file.bytes.toString('base64')}`;
                const result = await b.js(compareInPage, dataUrl(path.join(refs, 'sonne-45-beide-tagnacht+blick.png')), saved);
                assert.deepEqual(result.canvas, result.picture);
                assert.equal(result.diffs, 0, JSON.stringify(result.first));
            });
        }
    });
}
