// The page build's setting for the host of the product's own AI relay; empty or unset
// leaves the page in direct mode.
interface ImportMetaEnv {
  readonly VITE_AI_RELAY_HOST?: string;
}
