// Offers bytes as a download from the web view: an anchor with the file name and a
// temporary object address. Inside the desktop program the shell asks where to save it and
// tells the page when the download has ended; the promise waits for that word, so what the
// page shows next does not open over the save dialog. Outside the shell it resolves at once.

import { inShell, onDownload } from "../../lib/bridge";

const RELEASE_AFTER_MS = 3000;

function downloadEnded(fileName: string): Promise<void> {
  if (!inShell()) return Promise.resolve();
  return new Promise((resolve) => {
    try {
      const stop = onDownload((event) => {
        if (event.name !== fileName) return;
        stop();
        resolve();
      });
    } catch {
      resolve();
    }
  });
}

export function offerDownload(bytes: Uint8Array, fileName: string, type = "application/pdf"): Promise<void> {
  const ended = downloadEnded(fileName);
  const blob = new Blob([bytes as BlobPart], { type });
  const address = URL.createObjectURL(blob);
  const anchor = document.createElement("a");
  anchor.href = address;
  anchor.download = fileName;
  anchor.style.display = "none";
  document.body.appendChild(anchor);
  anchor.click();
  anchor.remove();
  setTimeout(() => URL.revokeObjectURL(address), RELEASE_AFTER_MS);
  return ended;
}
