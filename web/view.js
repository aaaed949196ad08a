// The page side of the web build: the canvas the scene is drawn on, the pointer and keys, Web
// Audio and local storage, for the module built from src/engine/web. The module calls the globals
// HexmergeView, HexmergeAudio and HexmergeStorage; the page calls the module's exported
// functions (_hexmerge_pointer, _hexmerge_key, ...).
'use strict';

const kFontFamily =
    "'WenQuanYi Micro Hei', 'Noto Sans CJK SC', 'Source Han Sans SC', 'PingFang SC', " +
    "'Microsoft YaHei', 'Heiti SC', sans-serif";

// Widths of pieces of text kept at most; the font size the line metrics are measured at; the
// canvases kept for making the pictures of new texts.
const kMaxKeptWidths = 4096;
const kProbeFontPixels = 200;
const kMaxSpareTextCanvases = 8;
// Idle work waits at most this long for an idle moment, and starts a piece of it only with this
// much of the moment left.
const kIdleWaitMilliseconds = 500;
const kIdleSliceMilliseconds = 2;
// Letters, digits and signs of the game's texts in both languages, for looking fonts up.
const kFontSample = 'Hg0123456789+%国分';

function cssColor(r, g, b, a) {
    const byte = (c) => Math.round(Math.min(Math.max(c, 0), 1) * 255);
    return `rgba(${byte(r)},${byte(g)},${byte(b)},${Math.min(Math.max(a, 0), 1)})`;
}

// The files under `root` in the module's file system whose names `wanted` takes.
function filesUnder(fs, root, wanted) {
    const files = [];
    const walk = (dir) => {
        for (const name of fs.readdir(dir)) {
            if (name === '.' || name === '..') continue;
            const path = `${dir}/${name}`;
            if (fs.isDir(fs.stat(path).mode)) walk(path);
            else if (wanted(name)) files.push(path);
        }
    };
    walk(root);
    return files;
}

function makeCanvas(width, height) {
    const canvas = document.createElement('canvas');
    canvas.width = Math.max(1, width);
    canvas.height = Math.max(1, height);
    return canvas;
}

// The sprites. A picture is decoded from the resource package when it is first asked for
// (createImageBitmap decodes off the main thread), and every other picture is asked for once the
// game runs, so none waits for its first draw; its grey copy (the luma of the window's filter)
// and its alpha for hit tests are made the first time they are needed. A picture that has not
// arrived yet is left out of the frame, and the frame is drawn again once it has.
class SpriteStore {
    constructor() {
        this.fs = null;
        this.byFile = new Map();
        this.byId = new Map();
        this.tinted = new Map();
        this.missed = false;
        this.arrivedSinceMiss = false;
        this.replaced = false;
    }

    load(file) {
        let entry = this.byFile.get(file);
        if (entry) return entry;
        entry = { bitmap: null, grey: null, alpha: null, width: 0, height: 0, failed: false, wantsAlpha: false, sharp: false,
                  arrivals: [] };
        this.byFile.set(file, entry);
        let bytes;
        try {
            bytes = this.fs.readFile(file);
        } catch (error) {
            entry.failed = true;
            return entry;
        }
        createImageBitmap(new Blob([bytes], { type: 'image/png' })).then((bitmap) => {
            if (entry.sharp) {
                bitmap.close();
                return;
            }
            entry.bitmap = bitmap;
            entry.width = bitmap.width;
            entry.height = bitmap.height;
            if (entry.wantsAlpha) entry.alpha = SpriteStore.alphaOf(entry);
            for (const work of entry.arrivals) work();
            entry.arrivals = [];
            if (this.missed) this.arrivedSinceMiss = true;
        }, () => {
            entry.failed = true;
            for (const work of entry.arrivals) work();
            entry.arrivals = [];
        });
        return entry;
    }

    // The full picture in place of the half-size one: later frames draw it, the next one at once.
    sharpen(file, url) {
        return fetch(url).then((response) => {
            if (!response.ok) throw new Error(`${url}: ${response.status}`);
            return response.blob();
        }).then((blob) => createImageBitmap(blob)).then((bitmap) => {
            const entry = this.load(file);
            // The half-size copy may still be on its way; it must not come after this one.
            entry.sharp = true;
            if (entry.bitmap) entry.bitmap.close();
            entry.bitmap = bitmap;
            entry.width = bitmap.width;
            entry.height = bitmap.height;
            entry.grey = null;
            entry.alpha = entry.wantsAlpha ? SpriteStore.alphaOf(entry) : null;
            for (const work of entry.arrivals) work();
            entry.arrivals = [];
            for (const [id, registered] of this.byId) {
                if (registered !== entry) continue;
                for (const key of this.tinted.keys()) {
                    if (key.startsWith(`${id}|`)) this.tinted.delete(key);
                }
            }
            this.replaced = true;
        });
    }

    // Taps test this picture's alpha: it is read back between frames, before the first tap.
    hitTested(id) {
        const entry = this.byId.get(id);
        if (!entry || entry.wantsAlpha) return;
        entry.wantsAlpha = true;
        if (entry.bitmap) {
            setTimeout(() => {
                if (!entry.alpha) entry.alpha = SpriteStore.alphaOf(entry);
            }, 0);
        }
    }

    loadAll(files) {
        for (const file of files) this.load(file);
    }

    register(id, file) {
        this.byId.set(id, this.load(file));
    }

    // The picture's pixels, read back once for its grey copy or its alpha.
    static pixelsOf(entry) {
        const canvas = makeCanvas(entry.width, entry.height);
        const context = canvas.getContext('2d', { willReadFrequently: true });
        context.drawImage(entry.bitmap, 0, 0);
        return context.getImageData(0, 0, entry.width, entry.height).data;
    }

    static greyOf(entry) {
        const pixels = SpriteStore.pixelsOf(entry);
        const grey = new ImageData(entry.width, entry.height);
        for (let i = 0; i < pixels.length; i += 4) {
            const luma = Math.round(0.299 * pixels[i] + 0.587 * pixels[i + 1] + 0.114 * pixels[i + 2]);
            grey.data[i] = luma;
            grey.data[i + 1] = luma;
            grey.data[i + 2] = luma;
            grey.data[i + 3] = pixels[i + 3];
        }
        const canvas = makeCanvas(entry.width, entry.height);
        canvas.getContext('2d').putImageData(grey, 0, 0);
        return canvas;
    }

    static alphaOf(entry) {
        const pixels = SpriteStore.pixelsOf(entry);
        const alpha = new Uint8Array(entry.width * entry.height);
        for (let i = 0; i < alpha.length; ++i) alpha[i] = pixels[4 * i + 3];
        return alpha;
    }

    // The decoded sprite, or null; a sprite still on its way marks the frame as missing it.
    ready(id) {
        const entry = this.byId.get(id);
        if (!entry || entry.failed) return null;
        if (!entry.bitmap) {
            this.missed = true;
            return null;
        }
        return entry;
    }

    // A frame starts: whether it misses a picture is known at its end.
    beginFrame() {
        this.missed = false;
        this.arrivedSinceMiss = false;
        this.replaced = false;
    }

    // The picture multiplied by a colour, as the window's colour modulation does; kept per colour.
    picture(id, grey, r, g, b) {
        const sprite = this.ready(id);
        if (!sprite) return null;
        if (grey && !sprite.grey) sprite.grey = SpriteStore.greyOf(sprite);
        const source = grey ? sprite.grey : sprite.bitmap;
        if (r >= 1 && g >= 1 && b >= 1) return source;
        const key = SpriteStore.tintKey(id, grey, r, g, b);
        let tinted = this.tinted.get(key);
        if (!tinted) {
            tinted = SpriteStore.tint(source, sprite, r, g, b);
            this.tinted.set(key, tinted);
        }
        return tinted;
    }

    static tintKey(id, grey, r, g, b) {
        return `${id}|${grey}|${r.toFixed(3)},${g.toFixed(3)},${b.toFixed(3)}`;
    }

    static tint(source, sprite, r, g, b) {
        const tinted = makeCanvas(sprite.width, sprite.height);
        const context = tinted.getContext('2d');
        context.drawImage(source, 0, 0);
        context.globalCompositeOperation = 'multiply';
        context.fillStyle = cssColor(r, g, b, 1);
        context.fillRect(0, 0, sprite.width, sprite.height);
        context.globalCompositeOperation = 'destination-in';
        context.drawImage(source, 0, 0);
        return tinted;
    }

    // The scene shows this picture in this colour: it is tinted between frames, once decoded,
    // into a bitmap, so the frame that first shows it only draws it.
    prepareTint(id, r, g, b) {
        const entry = this.byId.get(id);
        const key = SpriteStore.tintKey(id, false, r, g, b);
        if (!entry || entry.failed || this.tinted.has(key) || (r >= 1 && g >= 1 && b >= 1)) return;
        const make = () => {
            if (this.tinted.has(key) || !entry.bitmap) return;
            createImageBitmap(SpriteStore.tint(entry.bitmap, entry, r, g, b)).then((picture) => {
                if (!this.tinted.has(key)) this.tinted.set(key, picture);
                else picture.close();
            }, () => {});
        };
        if (entry.bitmap) setTimeout(make, 0);
        else entry.arrivals.push(make);
    }

    // -1 while the picture is unknown or not decoded yet: the hit test then goes by its rectangle.
    alphaAt(id, u, v) {
        const entry = this.byId.get(id);
        if (!entry || !entry.bitmap) return -1;
        if (!entry.alpha) entry.alpha = SpriteStore.alphaOf(entry);
        const x = Math.min(entry.width - 1, Math.max(0, Math.floor(u * entry.width)));
        const y = Math.min(entry.height - 1, Math.max(0, Math.floor(v * entry.height)));
        return entry.alpha[y * entry.width + x] / 255;
    }
}

// Pictures whose package copy is half their size; the full ones are fetched after the first
// frame when the canvas draws the design larger than half its size (the build lists the same).
const kSharperLater = ['Texture_Game/UI/Loading.png',
    ...[1, 2, 3, 4].map((n) => `Texture_Game/Guide/Page${n}.png`)];
const kDesignWidth = 1080;
const kSharpenRetryMilliseconds = 15000;

const kSeedTexts = {
    en: { refused: (text) => `The address's seed must be a whole number from 0 to 4294967295, not "${text}". ` +
                             'This game is dealt without it.' },
    zh: { refused: (text) => `地址中的种子必须是 0 到 4294967295 之间的整数，而不是“${text}”。本局不使用它。` },
};
// A notice stays this long unless it is tapped away sooner.
const kNoticeMilliseconds = 8000;

// A line over the game that tells the player something the game itself has no place for; a tap
// on it, or time, takes it away.
function showNotice(text) {
    const notice = document.getElementById('notice');
    notice.textContent = text;
    notice.hidden = false;
    const hide = () => { notice.hidden = true; };
    notice.onclick = hide;
    clearTimeout(showNotice.timer);
    showNotice.timer = setTimeout(hide, kNoticeMilliseconds);
}

const HexmergeView = {
    canvas: null,
    context: null,
    sprites: new SpriteStore(),
    texts: new Map(),
    measure: null,
    widths: new Map(),
    lineSkips: new Map(),
    fontShape: null,
    warmSizes: new Set(),
    spareTextCanvases: [],
    pendingTexts: [],
    ready: false,
    // The first frame with every picture it draws.
    complete: false,
    onComplete: [],
    module: null,

    attach(canvas, module) {
        this.canvas = canvas;
        this.context = canvas.getContext('2d', { alpha: false });
        this.measure = makeCanvas(1, 1).getContext('2d');
        this.module = module;
        this.resize();
        window.addEventListener('resize', () => this.resize());
        this.watchPixelRatio();
    },

    // A change of pixel density alone (a window moved to another screen, a zoom, a phone's
    // display setting) resizes no element and does not always reach a media query's listener,
    // so the density is compared once a frame: the canvas then takes the new density's pixels.
    watchPixelRatio() {
        let ratio = window.devicePixelRatio || 1;
        const look = () => {
            if ((window.devicePixelRatio || 1) !== ratio) {
                ratio = window.devicePixelRatio || 1;
                this.resize();
            }
            requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
    },

    // The canvas has one pixel for each of the screen's, so the picture stays crisp on dense
    // screens.
    resize() {
        const ratio = window.devicePixelRatio || 1;
        const width = Math.max(1, Math.round(this.canvas.clientWidth * ratio));
        const height = Math.max(1, Math.round(this.canvas.clientHeight * ratio));
        if (this.canvas.width !== width || this.canvas.height !== height) {
            this.canvas.width = width;
            this.canvas.height = height;
            if (this.module && this.module._hexmerge_canvas_resized) this.module._hexmerge_canvas_resized();
        }
    },

    canvasWidth() { return this.canvas.width; },
    canvasHeight() { return this.canvas.height; },

    beginFrame(left, top, width, height) {
        const context = this.context;
        context.save();
        context.globalAlpha = 1;
        context.imageSmoothingEnabled = true;
        context.imageSmoothingQuality = 'high';
        this.design = [left, top, width, height];
        this.sprites.beginFrame();
    },

    fill(x, y, w, h, r, g, b, a) {
        const context = this.context;
        context.globalAlpha = 1;
        context.fillStyle = cssColor(r, g, b, a);
        context.fillRect(x, y, w, h);
        // Everything after the design's backdrop is clipped to the design.
        if (this.design && x === this.design[0] && y === this.design[1] && w === this.design[2] &&
            h === this.design[3] && !this.clipped) {
            context.beginPath();
            context.rect(x, y, w, h);
            context.clip();
            this.clipped = true;
        }
    },

    endFrame() {
        this.context.restore();
        this.clipped = false;
        if (this.complete) this.sharpenWhenLarger();
        if (!this.complete && !this.sprites.missed) {
            this.complete = true;
            performance.mark('hexmerge-first-frame');
            for (const work of this.onComplete.splice(0)) setTimeout(work, 0);
        }
    },

    // A picture the last frame had to leave out has arrived since.
    needsRedraw() { return this.sprites.arrivedSinceMiss || this.sprites.replaced; },

    // Once the design is drawn at more than half its size, the half-size pictures are replaced;
    // one that cannot be fetched (no network yet) is asked for again a while later, not every frame.
    sharpenWhenLarger() {
        if (!this.design || this.design[2] <= kDesignWidth / 2) return;
        const now = performance.now();
        if (!this.unsharp) this.unsharp = new Map(kSharperLater.map((picture) => [picture, 0]));
        for (const [picture, due] of this.unsharp) {
            if (due > now) continue;
            this.unsharp.set(picture, Infinity);
            this.sprites.sharpen(`/resources/${picture}`, `pictures/${picture}`).then(
                () => this.unsharp.delete(picture),
                () => this.unsharp.set(picture, performance.now() + kSharpenRetryMilliseconds));
        }
    },

    registerSprite(id, file) { this.sprites.register(id, file); },
    spriteHitTested(id) { this.sprites.hitTested(id); },
    prepareTint(id, r, g, b) { this.sprites.prepareTint(id, r, g, b); },

    sprite(id, grey, x, y, w, h, r, g, b, alpha) {
        const picture = this.sprites.picture(id, grey, r, g, b);
        if (!picture) return;
        this.context.globalAlpha = Math.min(Math.max(alpha, 0), 1);
        this.context.drawImage(picture, x, y, w, h);
    },

    spriteAlpha(id, u, v) { return this.sprites.alphaAt(id, u, v); },

    font(pixelSize) { return `${pixelSize}px ${kFontFamily}`; },

    // Setting a context's font parses it again, even when it is the same; so only on a change.
    useFont(context, pixelSize) {
        if (context.hexmergePixelSize !== pixelSize) {
            context.font = this.font(pixelSize);
            context.hexmergePixelSize = pixelSize;
        }
    },

    // The same pieces of text come back with every layout of a text (a score, a line of a tip),
    // so their widths are kept; the cache starts again when it grows large.
    measureText(text, pixelSize) {
        const key = `${pixelSize}|${text}`;
        let width = this.widths.get(key);
        if (width === undefined) {
            if (this.widths.size >= kMaxKeptWidths) this.widths.clear();
            this.useFont(this.measure, pixelSize);
            width = Math.round(this.measure.measureText(text).width);
            this.widths.set(key, width);
        }
        return width;
    },

    // The font's ascent and descent grow in proportion to its size: measured once at a large
    // size, they are scaled, so a text of a new size does not wait for the fallback fonts of the
    // probe to be looked up at that size.
    metrics(pixelSize) {
        let metrics = this.lineSkips.get(pixelSize);
        if (!metrics) {
            if (!this.fontShape) {
                this.useFont(this.measure, kProbeFontPixels);
                const m = this.measure.measureText('Hg国');
                this.fontShape = {
                    ascent: (m.fontBoundingBoxAscent ?? kProbeFontPixels * 0.9) / kProbeFontPixels,
                    descent: (m.fontBoundingBoxDescent ?? kProbeFontPixels * 0.25) / kProbeFontPixels,
                };
            }
            const ascent = this.fontShape.ascent * pixelSize;
            const descent = this.fontShape.descent * pixelSize;
            metrics = { ascent: Math.ceil(ascent), skip: Math.ceil(ascent + descent) };
            this.lineSkips.set(pixelSize, metrics);
        }
        return metrics;
    },

    lineSkip(pixelSize) { return this.metrics(pixelSize).skip; },

    // Looks the fonts up at these sizes in idle time, so the first text of a size does not wait
    // for them within a frame.
    warmFonts(pixelSizes) {
        const pending = pixelSizes.filter((size) => !this.warmSizes.has(size));
        const warm = (deadline) => {
            while (pending.length > 0) {
                if (deadline.timeRemaining() < kIdleSliceMilliseconds && !deadline.didTimeout) {
                    this.whenIdle(warm);
                    return;
                }
                const size = pending.shift();
                this.warmSizes.add(size);
                this.measureText(kFontSample, size);
            }
        };
        this.whenIdle(warm);
    },

    // A text's canvas comes from the ones made for earlier texts, when there is one: a new canvas
    // and its context cost more than a new size.
    textCanvas(width, height) {
        const canvas = this.spareTextCanvases.pop();
        if (!canvas) return makeCanvas(width, height);
        canvas.width = width;
        canvas.height = height;
        canvas.getContext('2d').hexmergePixelSize = undefined;
        return canvas;
    },

    // A text is kept as its pieces until its picture is made, between frames: the pieces are
    // drawn on a canvas and read into a bitmap there. Until then the frame draws the pieces
    // straight onto itself, so a new text shows in the frame that lays it out, and that frame
    // does not wait for the text's picture.
    textBegin(id, width, height) {
        this.texts.set(id, { width: Math.max(1, width), height: Math.max(1, height), outlines: [],
                             fills: [], picture: null, queued: false, forgotten: false });
    },

    textPiece(id, text, pixelSize, x, y, color, outlinePixels, outlineColor) {
        const entry = this.texts.get(id);
        const piece = { text, pixelSize, x, y, color, outlinePixels, outlineColor };
        if (outlinePixels > 0) entry.outlines.push(piece);
        entry.fills.push(piece);
    },

    // The outlines of every piece go below every fill, so no outline covers a neighbouring glyph.
    drawPieces(context, entry) {
        context.textBaseline = 'alphabetic';
        context.lineJoin = 'round';
        for (const piece of entry.outlines) {
            this.useFont(context, piece.pixelSize);
            context.strokeStyle = cssColor(...piece.outlineColor);
            context.lineWidth = 2 * piece.outlinePixels;
            context.strokeText(piece.text, piece.x, piece.y + this.metrics(piece.pixelSize).ascent);
        }
        for (const piece of entry.fills) {
            this.useFont(context, piece.pixelSize);
            context.fillStyle = cssColor(...piece.color);
            context.fillText(piece.text, piece.x, piece.y + this.metrics(piece.pixelSize).ascent);
        }
    },

    textDraw(id, x, y, w, h, alpha) {
        const entry = this.texts.get(id);
        if (!entry) return;
        const context = this.context;
        context.globalAlpha = Math.min(Math.max(alpha, 0), 1);
        if (entry.picture) {
            context.drawImage(entry.picture, x, y, w, h);
            return;
        }
        context.save();
        context.translate(x, y);
        context.scale(w / entry.width, h / entry.height);
        this.drawPieces(context, entry);
        context.restore();
        // The restore took the font back to what it was before.
        context.hexmergePixelSize = undefined;
        this.queueTextPicture(entry);
    },

    queueTextPicture(entry) {
        if (entry.queued) return;
        entry.queued = true;
        this.pendingTexts.push(entry);
        if (this.pendingTexts.length === 1) this.whenIdle((deadline) => this.makeTextPictures(deadline));
    },

    // Work for the time the browser has left over between frames, after the first complete
    // frame; `deadline.timeRemaining()` says how much is left.
    whenIdle(work) {
        if (!this.complete) {
            this.onComplete.push(() => this.whenIdle(work));
            return;
        }
        if (window.requestIdleCallback) {
            window.requestIdleCallback(work, { timeout: kIdleWaitMilliseconds });
        } else {
            setTimeout(() => work({ timeRemaining: () => kIdleSliceMilliseconds, didTimeout: true }), 0);
        }
    },

    // The bitmap copies the canvas at once, so the canvas serves the next text straight away.
    makeTextPictures(deadline) {
        while (this.pendingTexts.length > 0) {
            if (deadline.timeRemaining() < kIdleSliceMilliseconds && !deadline.didTimeout) {
                this.whenIdle((next) => this.makeTextPictures(next));
                return;
            }
            const entry = this.pendingTexts.shift();
            if (entry.forgotten) continue;
            const canvas = this.textCanvas(entry.width, entry.height);
            this.drawPieces(canvas.getContext('2d'), entry);
            createImageBitmap(canvas).then((picture) => {
                if (entry.forgotten) {
                    picture.close();
                    return;
                }
                entry.picture = picture;
                entry.outlines = null;
                entry.fills = null;
            }, () => { entry.queued = false; });
            if (this.spareTextCanvases.length < kMaxSpareTextCanvases) this.spareTextCanvases.push(canvas);
        }
    },

    textForget(id) {
        const entry = this.texts.get(id);
        if (!entry) return;
        this.texts.delete(id);
        entry.forgotten = true;
        if (entry.picture) entry.picture.close();
    },

    // The seed the address gives (?seed=N, a whole number below 2^32), or -1: none, or one
    // that is no such number (said on the console and on the page).
    pageSeed() {
        const text = new URLSearchParams(window.location.search).get('seed');
        if (text === null) return -1;
        const seed = /^[0-9]{1,10}$/.test(text) ? Number(text) : NaN;
        if (!(seed <= 0xffffffff)) {
            console.error(`[error] the seed must be a whole number from 0 to 4294967295, not ${text}`);
            showNotice(pageTexts(kSeedTexts).refused(text));
            return -1;
        }
        return seed;
    },

    // Said by screen readers: the live region is polite, so it waits for what they are saying. A
    // text the same as the last one is told again only if the region changes, so it alternates a
    // trailing no-break space.
    announce(text) {
        const region = document.getElementById('announce');
        region.textContent = region.textContent === text ? `${text}\u00a0` : text;
    },

    // The control the keys highlight, for screen readers.
    focusNamed(text) {
        document.getElementById('focus-name').textContent = text;
    },

    gameReady() {
        this.ready = true;
        performance.mark('hexmerge-ready');
    },
};

// Sounds that are not in the resource package: the game finds an empty file of that name, and
// the page fetches the sound itself, after the first frame, in the form this browser decodes.
const kFetchedSounds = {
    '/resources/Sound/BGM.ogg': { vorbis: 'music/BGM.ogg', mp3: 'music/BGM.mp3' },
};

const kMergeSound = '/resources/Sound/Eff_hecheng.wav';
const kMergeVibrationMilliseconds = 30;

// Music and sound effects. The browser keeps the audio context suspended until the player's
// first tap or key; sounds started before that are heard from then on.
const HexmergeAudio = {
    context: null,
    buffers: new Map(),
    players: new Map(),
    fetched: new Map(),
    fs: null,
    sounds: [],

    // Names the fetched sounds in the module's file system, before the game looks for them.
    standInForFetchedSounds() {
        for (const file of Object.keys(kFetchedSounds)) this.fs.writeFile(file, new Uint8Array(0));
    },

    fetchSounds() {
        for (const file of Object.keys(kFetchedSounds)) this.bytesOf(file);
    },

    // The bytes of a sound: from the package, or fetched once.
    bytesOf(file) {
        const urls = kFetchedSounds[file];
        if (!urls) return Promise.resolve(this.fs.readFile(file).buffer);
        let pending = this.fetched.get(file);
        if (!pending) {
            const vorbis = typeof Audio !== 'undefined' && new Audio().canPlayType('audio/ogg; codecs="vorbis"') !== '';
            const url = vorbis ? urls.vorbis : urls.mp3;
            pending = fetch(url).then((response) => {
                if (!response.ok) throw new Error(`${url}: ${response.status}`);
                return response.arrayBuffer();
            });
            // A failed fetch is tried again the next time the sound is wanted.
            pending.catch(() => this.fetched.delete(file));
            this.fetched.set(file, pending);
        }
        return pending;
    },

    unlock() {
        if (!this.context) {
            const Context = window.AudioContext || window.webkitAudioContext;
            if (!Context) return;
            this.context = new Context();
            for (const [player, state] of this.players) {
                if (state.wanted) this.start(player, state);
            }
            // Every sound is decoded now, in the tap's event, so a frame that plays one for the
            // first time does not copy it.
            for (const file of this.sounds) this.buffer(file).catch(() => {});
        }
        if (this.context.state === 'suspended' && !document.hidden) this.context.resume();
    },

    buffer(file) {
        let pending = this.buffers.get(file);
        if (!pending) {
            pending = this.bytesOf(file).then((bytes) => this.context.decodeAudioData(bytes.slice(0)));
            pending.catch(() => this.buffers.delete(file));
            this.buffers.set(file, pending);
        }
        return pending;
    },

    // Music and sounds stop while the page is hidden (another tab, another app, the screen off)
    // and go on where they were when it shows again.
    followVisibility() {
        if (!this.context) return;
        if (document.hidden) this.context.suspend().catch(() => {});
        else this.context.resume().catch(() => {});
    },

    play(player, file, loop) {
        // A merge is also felt, where the phone can vibrate; the sound switch silences both, as the
        // game plays no merge sound then.
        if (file === kMergeSound && navigator.vibrate && navigator.userActivation?.hasBeenActive !== false) {
            navigator.vibrate(kMergeVibrationMilliseconds);
        }
        this.stop(player);
        const state = { file, loop, wanted: true, source: null, running: true, startedAt: performance.now() };
        this.players.set(player, state);
        if (this.context) this.start(player, state);
    },

    start(player, state) {
        this.buffer(state.file).then((buffer) => {
            if (this.players.get(player) !== state || !state.wanted) return;
            const source = this.context.createBufferSource();
            source.buffer = buffer;
            source.loop = state.loop;
            source.connect(this.context.destination);
            source.onended = () => {
                if (this.players.get(player) === state && !state.loop) state.running = false;
            };
            source.start();
            state.source = source;
        }, () => { state.running = false; });
    },

    stop(player) {
        const state = this.players.get(player);
        if (!state) return;
        state.wanted = false;
        state.running = false;
        if (state.source) {
            try { state.source.stop(); } catch (error) { /* it had not started */ }
        }
        this.players.delete(player);
    },

    // A sound counts as playing from its start until its end; before the first tap, a sound that
    // cannot be heard yet ends at once, as a muted one would, while music goes on waiting.
    running(player) {
        const state = this.players.get(player);
        if (!state) return false;
        if (!this.context && !state.loop) return false;
        return state.running;
    },
};

// The saved game: one value of local storage, replaced as a whole. One page at a time plays it:
// the page that holds the Web Lock `kGameLock`. Another page that opens the game plays a copy
// it never writes, and offers to take the game over; taking it over steals the lock, waits for
// the first page to say it has stopped writing (or a second at most), and loads the page again,
// which then reads what the first page saved last.
const kGameLock = 'hexmerge.game';
const kTakeOverKey = 'hexmerge.take-over';
const kStoppedMessage = 'stopped';
const kStopWaitMilliseconds = 1000;

const HexmergeStorage = {
    lock: 'none',  // 'held', 'elsewhere', 'lost', or 'none' where the browser has no Web Locks
    channel: null,

    // { value, error }: the stored text (null when there is none), or why it cannot be read.
    read(key) {
        try {
            return { value: window.localStorage.getItem(key), error: null };
        } catch (error) {
            return { value: null, error: `${error.name}: ${error.message}` };
        }
    },
    // null when stored, else why not.
    write(key, text) {
        try {
            window.localStorage.setItem(key, text);
            return null;
        } catch (error) {
            return `${error.name}: ${error.message}`;
        }
    },

    openElsewhere() { return this.lock === 'elsewhere'; },

    // Resolves once it is known whether this page plays the stored game.
    claim() {
        this.channel = window.BroadcastChannel ? new BroadcastChannel(kGameLock) : null;
        if (!navigator.locks) return Promise.resolve();
        let takingOver = false;
        try {
            takingOver = window.sessionStorage.getItem(kTakeOverKey) === '1';
            window.sessionStorage.removeItem(kTakeOverKey);
        } catch (error) { /* no session storage: ask as usual */ }
        return new Promise((resolve) => {
            const options = takingOver ? { steal: true } : { ifAvailable: true };
            navigator.locks.request(kGameLock, options, (lock) => {
                if (!lock) {
                    this.lock = 'elsewhere';
                    resolve();
                    return undefined;
                }
                this.lock = 'held';
                resolve();
                return new Promise(() => {});  // held for as long as the page lives
            }).catch(() => {
                // Held and then stolen; or never granted (a page the browser gives no locks),
                // which plays as a browser without Web Locks does.
                if (this.lock === 'held') this.lost();
                else resolve();
            });
        });
    },

    // Another page stole the lock.
    lost() {
        if (this.lock !== 'held') return;
        this.lock = 'lost';
        if (Module._hexmerge_game_taken_over) Module._hexmerge_game_taken_over();
        if (this.channel) this.channel.postMessage(kStoppedMessage);
    },

    takeOver() {
        const reload = () => {
            try { window.sessionStorage.setItem(kTakeOverKey, '1'); } catch (error) { /* steals anyway below */ }
            window.location.reload();
        };
        if (!navigator.locks) {
            reload();
            return;
        }
        const stopped = new Promise((resolve) => {
            setTimeout(resolve, kStopWaitMilliseconds);
            if (this.channel) {
                this.channel.onmessage = (event) => { if (event.data === kStoppedMessage) resolve(); };
            }
        });
        navigator.locks.request(kGameLock, { steal: true }, () => stopped.then(reload));
    },

    // Asks the browser to keep the site's storage until the player clears it; the menu says
    // when it may not.
    askToPersist(module) {
        const tell = (persisted) => module._hexmerge_storage_persisted(persisted ? 1 : 0);
        if (!navigator.storage || !navigator.storage.persist) {
            tell(false);
            return;
        }
        navigator.storage.persist().then(tell, () => tell(false));
    },
};

// Export and import of the game: a download, and the browser's file chooser.
const kMaxGameFileBytes = 4 * 1024 * 1024;

const HexmergeTransfer = {
    module: null,

    download(name, text) {
        const address = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
        const link = document.createElement('a');
        link.href = address;
        link.download = name;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(address), 0);
    },

    choose() {
        const input = document.createElement('input');
        input.type = 'file';
        input.accept = '.hexmerge,text/plain';
        input.addEventListener('change', () => {
            const file = input.files && input.files[0];
            if (file) this.read(file);
        });
        input.click();
    },

    read(file) {
        const module = this.module;
        const refuse = (why) => module._hexmerge_import_unreadable(module.allocateUTF8(why));
        if (file.size > kMaxGameFileBytes) {
            refuse(`${file.name} holds ${file.size} bytes, more than a game file ever does`);
            return;
        }
        file.text().then((text) => module._hexmerge_import_text(module.allocateUTF8(text)),
                         (error) => refuse(`${file.name}: ${error.name}: ${error.message}`));
    },
};

// A phone may end a page in the background without another event, so the game saves what waits
// as soon as the page is out of sight, and again when it goes.
function connectPageLifecycle(module) {
    const hidden = () => module._hexmerge_page_hidden();
    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'hidden') hidden();
    });
    window.addEventListener('pagehide', hidden);
}

// The page's own loading screen, shown from the first bytes of the page until the game's first
// complete frame: a bar of the bytes arrived of the bytes the first frame needs (the module and
// the resource package), or what went wrong.
// The sizes of the module and of the resource package as the build wrote them: a compressed
// response does not tell its unpacked length. 0 in the source, where the responses' lengths serve.
const kModuleBytes = 0;
const kPackageBytes = 0;

const kLoadingTexts = {
    en: { loading: (done, total) => `Loading… ${done} of ${total} MB`,
          failed: (why) => `The game could not load (${why}). Check the connection and reload the page.` },
    zh: { loading: (done, total) => `正在加载… ${done} / ${total} MB`,
          failed: (why) => `游戏无法加载（${why}）。请检查网络后重新加载页面。` },
};

function pageTexts(table) {
    return (navigator.language || '').toLowerCase().startsWith('zh') ? table.zh : table.en;
}

const HexmergeLoading = {
    module: { loaded: 0, total: kModuleBytes },
    failed: false,

    // Bytes of the resource package, as the module's loader counts them.
    packageBytes() {
        let loaded = 0;
        let total = 0;
        for (const download of Object.values(Module.dataFileDownloads || {})) {
            loaded += download.loaded;
            total += download.total;
        }
        return { loaded, total };
    },

    // Arrived and needed over both downloads; the package's size is known before its first byte.
    progress() {
        const bytes = this.packageBytes();
        const total = this.module.total + (bytes.total || kPackageBytes);
        return { loaded: Math.min(this.module.loaded + bytes.loaded, total), total };
    },

    update() {
        if (this.failed) return;
        const { loaded, total } = this.progress();
        const share = total > 0 ? loaded / total : 0;
        const megabytes = (bytes) => (bytes / 1e6).toFixed(1);
        document.getElementById('loading-fill').style.width = `${(share * 100).toFixed(1)}%`;
        document.getElementById('loading').setAttribute('aria-valuenow', String(Math.round(share * 100)));
        document.getElementById('loading-text').textContent =
            total > 0 ? pageTexts(kLoadingTexts).loading(megabytes(loaded), megabytes(total)) : '';
    },

    fail(why) {
        this.failed = true;
        document.getElementById('loading-text').textContent = pageTexts(kLoadingTexts).failed(why);
    },

    done() {
        document.getElementById('loading').classList.add('gone');
    },

    // The module's bytes are counted as they stream into the compiler.
    instantiate(imports, receive) {
        fetch('hexmerge.wasm').then((response) => {
            if (!response.ok) throw new Error(`hexmerge.wasm: ${response.status} ${response.statusText}`);
            const length = Number(response.headers.get('Content-Length'));
            if (!this.module.total && length > 0 && !response.headers.get('Content-Encoding')) {
                this.module.total = length;
            }
            const counted = new Response(this.counted(response.body), {
                headers: { 'Content-Type': 'application/wasm' },
            });
            return WebAssembly.instantiateStreaming
                ? WebAssembly.instantiateStreaming(counted, imports)
                : counted.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
        }).then((result) => receive(result.instance, result.module), (error) => {
            this.fail(error.message || String(error));
            console.error(`[error] the game's module cannot start: ${error.message || error}`);
        });
        return {};
    },

    counted(body) {
        const reader = body.getReader();
        return new ReadableStream({
            pull: async (controller) => {
                const { done, value } = await reader.read();
                if (done) {
                    controller.close();
                    return;
                }
                this.module.loaded += value.byteLength;
                this.update();
                controller.enqueue(value);
            },
        });
    },
};

// The keys of the window game, as engine::view::Key numbers them.
const kKeys = { ArrowUp: 0, ArrowDown: 1, ArrowLeft: 2, ArrowRight: 3, Enter: 4, ' ': 5, Escape: 6, Tab: 7 };
const kCharacterKey = 8;

function keyOf(event) {
    if (event.key in kKeys) return { key: kKeys[event.key], character: 0 };
    const code = event.code || '';
    let character = '';
    if (/^Key[A-Z]$/.test(code)) character = code.slice(3).toLowerCase();
    else if (/^(Digit|Numpad)[0-9]$/.test(code)) character = code.slice(-1);
    return character ? { key: kCharacterKey, character: character.charCodeAt(0) } : null;
}

function connectInput(canvas, module) {
    let pointer = null;  // the one pointer that is pressing; others are ignored
    const toPixel = (event) => {
        const box = canvas.getBoundingClientRect();
        return [(event.clientX - box.left) * canvas.width / box.width,
                (event.clientY - box.top) * canvas.height / box.height];
    };
    canvas.addEventListener('pointerdown', (event) => {
        HexmergeAudio.unlock();
        canvas.focus();
        if (pointer !== null || event.button !== 0) return;
        pointer = event.pointerId;
        canvas.setPointerCapture(event.pointerId);
        module._hexmerge_pointer(1, ...toPixel(event));
        event.preventDefault();
    });
    const release = (event, tapped) => {
        if (event.pointerId !== pointer) return;
        pointer = null;
        // A cancelled touch (the system took it) ends outside everything, so it taps nothing.
        module._hexmerge_pointer(0, ...(tapped ? toPixel(event) : [-1, -1]));
        event.preventDefault();
    };
    // Some mobile browsers let sound start only at the end of a touch, not at its start.
    canvas.addEventListener('pointerup', (event) => {
        HexmergeAudio.unlock();
        release(event, true);
    });
    canvas.addEventListener('pointercancel', (event) => release(event, false));
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    window.addEventListener('keydown', (event) => {
        HexmergeAudio.unlock();
        // The page's own buttons take their keys themselves.
        if (event.target instanceof HTMLButtonElement) return;
        if (event.ctrlKey || event.altKey || event.metaKey) return;
        const key = keyOf(event);
        if (!key) return;
        module._hexmerge_key(key.key, key.character, event.shiftKey ? 1 : 0, event.repeat ? 1 : 0);
        event.preventDefault();
    });
}

// The module: the resources arrive in one package; the game starts at once, and the pictures are
// decoded beside it while it boots.
var Module = {
    canvas: document.getElementById('game'),
    print: (text) => console.log(text),
    printErr: (text) => (text.startsWith('[error]') ? console.error(text) : console.log(text)),
    setStatus: () => HexmergeLoading.update(),
    // The package's loader throws where nothing can catch it; the page tells the player instead.
    onAbort: (why) => HexmergeLoading.fail(String(why)),
    instantiateWasm: (imports, receive) => HexmergeLoading.instantiate(imports, receive),
    onRuntimeInitialized() {
        performance.mark('hexmerge-module');
        const canvas = this.canvas;
        HexmergeView.attach(canvas, Module);
        HexmergeView.sprites.fs = Module.FS;
        HexmergeView.onComplete.push(() => HexmergeLoading.done());
        // The first frame decodes only the pictures it shows; the others follow once it is drawn.
        // The package holds the full-size pictures only (the build leaves the window's half-size
        // copies out), so every picture in it is one the page may draw.
        HexmergeView.onComplete.push(() => HexmergeView.sprites.loadAll(
            filesUnder(Module.FS, '/resources', (name) => name.endsWith('.png'))));
        HexmergeAudio.fs = Module.FS;
        HexmergeAudio.standInForFetchedSounds();
        HexmergeView.onComplete.push(() => HexmergeAudio.fetchSounds());
        HexmergeAudio.sounds = filesUnder(Module.FS, '/resources', (name) => /\.(wav|ogg)$/.test(name));
        connectInput(canvas, Module);
        HexmergeTransfer.module = Module;
        document.addEventListener('visibilitychange', () => HexmergeAudio.followVisibility());
        HexmergeView.onComplete.push(offerFullscreen);
        HexmergeStorage.claim().then(() => {
            Module.callMain([]);
            connectPageLifecycle(Module);
            HexmergeStorage.askToPersist(Module);
            canvas.focus();
        });
    },
};

// Full screen, where the browser allows it and the page is not already an installed app: a small
// button in the corner the game leaves free.
const kFullscreenTexts = { en: { enter: 'Full screen', leave: 'Leave full screen' },
                           zh: { enter: '全屏', leave: '退出全屏' } };

function offerFullscreen() {
    const button = document.getElementById('fullscreen');
    const installed = window.matchMedia('(display-mode: standalone), (display-mode: fullscreen)').matches;
    if (!document.fullscreenEnabled || installed) return;
    const label = () => {
        const texts = pageTexts(kFullscreenTexts);
        button.setAttribute('aria-label', document.fullscreenElement ? texts.leave : texts.enter);
        button.title = button.getAttribute('aria-label');
    };
    button.addEventListener('click', () => {
        const done = document.fullscreenElement ? document.exitFullscreen()
            : document.documentElement.requestFullscreen({ navigationUI: 'hide' });
        done.catch(() => {}).then(() => document.getElementById('game').focus());
    });
    document.addEventListener('fullscreenchange', label);
    label();
    button.hidden = false;
}

// A new build, once its service worker holds all of its files, is offered on the page; the
// reload it asks for waits until the game is between turns, and only then does the new worker take
// over, so a game never runs on the files of two builds.
const kUpdateTexts = {
    en: { ready: 'A new version is ready', reload: 'Reload' },
    zh: { ready: '新版本已就绪', reload: '重新加载' },
};
const kRestingFramesBeforeUpdate = 3;

const HexmergeUpdate = {
    registration: null,

    start() {
        navigator.serviceWorker.register('sw.js').then((registration) => {
            this.registration = registration;
            if (registration.waiting && navigator.serviceWorker.controller) this.offer(registration.waiting);
            registration.addEventListener('updatefound', () => this.follow(registration.installing));
            // A page kept open for days asks again whenever the player comes back to it.
            document.addEventListener('visibilitychange', () => {
                if (document.visibilityState === 'visible') registration.update().catch(() => {});
            });
        }).catch(() => {});
    },

    follow(worker) {
        if (!worker) return;
        worker.addEventListener('statechange', () => {
            // The first worker a browser installs has no page to update.
            if (worker.state === 'installed' && navigator.serviceWorker.controller) this.offer(worker);
        });
    },

    offer(worker) {
        const texts = pageTexts(kUpdateTexts);
        const notice = document.getElementById('update');
        const button = document.getElementById('update-button');
        document.getElementById('update-text').textContent = texts.ready;
        button.textContent = texts.reload;
        button.onclick = () => {
            button.disabled = true;
            this.whenBetweenTurns(() => {
                navigator.serviceWorker.addEventListener('controllerchange', () => window.location.reload());
                worker.postMessage('hexmerge-update');
            });
        };
        notice.hidden = false;
    },

    // Between turns: the game has started and takes taps, nothing of a turn is left to run.
    betweenTurns() {
        if (!HexmergeView.ready) return false;
        const state = JSON.parse(Module.UTF8ToString(Module._hexmerge_dump()));
        return !state.loading && state.handleEnable;
    },

    // A tap is taken in the frame after it arrives, so the game must be between turns for a few
    // frames in a row before the work runs: a tap given just before the press has started its
    // turn by then, and that turn ends (and is saved) first.
    whenBetweenTurns(work) {
        let restingFrames = 0;
        const look = () => {
            restingFrames = this.betweenTurns() ? restingFrames + 1 : 0;
            if (restingFrames >= kRestingFramesBeforeUpdate) work();
            else requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
    },
};

window.addEventListener('error', (event) => {
    if (!HexmergeView.complete) HexmergeLoading.fail(event.message);
});

// The worker is installed after the first complete frame, so its downloads leave the first
// visit's line to the files that frame needs.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    HexmergeView.onComplete.push(() => HexmergeUpdate.start());
}
