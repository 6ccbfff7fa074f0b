// The profile photo: every picture that becomes "foto" is scaled to at most 520 px wide and
// stored as a JPEG data URL of quality 0.85. A full-size photo would fill the web view's
// storage quota, and later writes (the CV text among them) would then be dropped.

const MAX_WIDTH = 520;
const QUALITY = 0.85;

export function shrunkSize(width: number, height: number): { width: number; height: number } {
  const factor = Math.min(1, MAX_WIDTH / width);
  return {
    width: Math.max(1, Math.round(width * factor)),
    height: Math.max(1, Math.round(height * factor)),
  };
}

function loadImage(source: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error("Bild nicht lesbar"));
    image.src = source;
  });
}

function readFile(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error ?? new Error("Datei nicht lesbar"));
    reader.readAsDataURL(file);
  });
}

// A chosen image file or a data URL (the photo found in a CV PDF) → the shrunk JPEG data
// URL. Rejects when the picture cannot be read, decoded or drawn; callers keep the old photo.
export async function shrinkPhoto(source: Blob | string): Promise<string> {
  const url = typeof source === "string" ? source : await readFile(source);
  const image = await loadImage(url);
  if (!image.naturalWidth || !image.naturalHeight) throw new Error("Bild ohne Grösse");
  const size = shrunkSize(image.naturalWidth, image.naturalHeight);
  const canvas = document.createElement("canvas");
  canvas.width = size.width;
  canvas.height = size.height;
  const context = canvas.getContext("2d");
  if (!context) throw new Error("Zeichnen nicht möglich");
  context.drawImage(image, 0, 0, size.width, size.height);
  const shrunk = canvas.toDataURL("image/jpeg", QUALITY);
  if (!shrunk.startsWith("data:image/jpeg")) throw new Error("JPEG nicht erstellbar");
  return shrunk;
}
